#!/usr/bin/env python3
"""Names one file of a unity batch could take from another.

A library compiled in batches (CMake's UNITY_BUILD) puts several .cpp files into one
translation unit, so a name one file keeps to itself (an anonymous namespace, `static`,
a helper no header declares) is seen by the files after it. Two such names that clash
are an error, but a call can also quietly pick the other file's overload. This lists,
for every batch of BUILD's unity targets, each name a file declares at namespace scope
itself that another file of the same batch also declares or mentions, and every
`using namespace` and `#define` a file leaves behind for the files after it.

usage: tools/batch-names.py [--list] BUILD [TARGET ...]   (BUILD configured with the batches
       on; needs clang-query; --list prints every file's own names too; exit status 1 when
       two files of a batch share a name. What a `using namespace` changes for the files
       after it is checked by tools/batch-code.py, which compares the code itself.)
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

# What a file declares at namespace scope, then (after the marker) everything it declares.
QUERY = """set output dump
match namedDecl(isExpansionInMainFile(), unless(namespaceDecl()), hasDeclContext(anyOf(namespaceDecl(), \
translationUnitDecl(), enumDecl(hasDeclContext(anyOf(namespaceDecl(), translationUnitDecl()))))))
match translationUnitDecl()
match namedDecl(isExpansionInMainFile(), unless(namespaceDecl()))
"""
DECL = re.compile(r"^(\w+Decl) 0x[0-9a-f]+ (.*)$")
# Words the dump prints between a declaration's place and its name.
FLAGS = {"used", "referenced", "invalid", "constexpr", "inline", "struct", "class", "union", "typename", "definition"}


def decl_name(kind, rest, allow_parms=False):
    """The declared name from one line of clang's AST dump, or None for a redeclaration."""
    # (Two aliases of one name for different namespaces cannot compile; for the same one they are harmless.)
    if "prev 0x" in rest or kind in ("UsingDirectiveDecl", "UsingDecl", "StaticAssertDecl", "NamespaceAliasDecl"):
        return None
    if (kind == "ParmVarDecl" and not allow_parms) or " implicit " in rest:
        return None
    depth, i = 0, 0
    # Skip 'parent 0x..' and the <range>, then the place (col:N, line:L:C or <scratch space>:L:C).
    while i < len(rest):
        c = rest[i]
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
            if depth == 0:
                i += 1
                break
        i += 1
    words = rest[i:].split()
    if words and words[0].startswith("<scratch"):
        return None  # pasted by a macro from a class name or a counter: nobody names it
    elif words and (words[0].startswith("col:") or words[0].startswith("line:") or words[0].startswith("/")):
        words = words[1:]
    for w in words:
        if w in FLAGS:
            continue
        if w.startswith("'"):
            return None  # nameless
        return w
    return None


def strip_code(text):
    """The source without comments, strings and character literals."""
    return re.sub(
        r'//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
        " ",
        text,
        flags=re.S,
    )


def file_scope_leftovers(code):
    """`using namespace` at file scope (outside every brace but namespaces') and #defines."""
    out = []
    for m in re.finditer(r"^\s*#\s*define\s+(\w+)", code, flags=re.M):
        out.append(f"#define {m.group(1)}")
    # Depth counting with namespace braces not counted.
    depth, stack = 0, []
    for m in re.finditer(r"\bnamespace\s*[\w:]*\s*\{|\{|\}|\busing\s+namespace\s+[\w:]+\s*;", code):
        t = m.group(0)
        if t.startswith("namespace"):
            stack.append(True)
        elif t == "{":
            stack.append(False)
            depth += 1
        elif t == "}":
            if stack and not stack.pop():
                depth -= 1
        elif depth == 0:
            out.append(" ".join(t.split()))
    return out


def main():
    args = sys.argv[1:]
    listing = "--list" in args
    args = [a for a in args if a != "--list"]
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    build = args[0]
    wanted = set(args[1:])
    db = json.load(open(os.path.join(build, "compile_commands.json")))
    batches = []  # (target, unity file, [sources], flags)
    for e in db:
        m = re.search(r"CMakeFiles/([^/]+)\.dir/Unity/(unity_\d+_cxx\.cxx)$", e["file"])
        if not m or (wanted and m.group(1) not in wanted):
            continue
        sources = re.findall(r'#include "([^"]+)"', open(e["file"]).read())
        args = shlex.split(e["command"])
        flags, skip, keep = ["-std=c++20"], False, False
        for a in args[1:]:
            if skip:
                skip = False
            elif keep:
                flags.append(a)
                keep = False
            elif a in ("-o", "-c", "-include"):
                skip = True
            elif a == "-isystem":
                flags.append(a)
                keep = True
            elif a.startswith(("-I", "-D", "-isystem")):
                flags.append(a)
        batches.append((m.group(1), m.group(2), sources, flags))
    query = os.path.join(build, "batch-names.query")
    with open(query, "w") as f:
        f.write(QUERY)

    def names_of(job):
        src, flags = job
        r = subprocess.run(["clang-query", "-f", query, src, "--", *flags], capture_output=True, text=True)
        names, anywhere, into = set(), set(), None
        for line in r.stdout.splitlines():
            if line.startswith("TranslationUnitDecl"):
                into = anywhere
                continue
            m = DECL.match(line)
            if m:
                n = decl_name(m.group(1), m.group(2), allow_parms=into is anywhere)
                if n:
                    (names if into is None else into).add(n)
        if r.returncode != 0 or "error:" in r.stderr:
            print(f"{src}: clang-query failed: {r.stderr.strip()[:300]}", file=sys.stderr)
        return src, (names, anywhere)

    jobs = [(s, b[3]) for b in batches for s in b[2]]
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as ex:
        found_names = dict(ex.map(names_of, jobs))
    own = {src: n[0] for src, n in found_names.items()}
    anywhere = {src: n[1] for src, n in found_names.items()}
    words, leftovers = {}, {}
    for src, _ in jobs:
        code = strip_code(open(src).read())
        # A member access (`x.name`, `p->name`) cannot reach a name at namespace scope.
        words[src] = set(re.findall(r"(?<![.\w])(?<!->)\s*([A-Za-z_]\w*)", code))
        leftovers[src] = file_scope_leftovers(code)
    if listing:
        for src, _ in jobs:
            print(f"{os.path.relpath(src)}: {' '.join(sorted(own[src]))}")
    found, notes = 0, 0
    for target, unity, sources, _ in sorted(batches):
        for i, a in enumerate(sources):
            for b in sources:
                if a == b:
                    continue
                # Both declare it at namespace scope: a clash, loud or quiet. B uses it and
                # declares no such name of its own anywhere: B may mean a header's.
                both = own[a] & own[b]
                used = (own[a] & words[b]) - anywhere[b]
                for names, how in ((both, "declares"), (used, "uses")):
                    if names:
                        found += 1
                        print(f"{target}/{unity}: {os.path.relpath(a)} keeps {', '.join(sorted(names))}; "
                              f"{os.path.relpath(b)} {how} it too")
            if leftovers[a] and i + 1 < len(sources):
                notes += 1
                if listing:
                    print(f"{target}/{unity}: {os.path.relpath(a)} leaves {'; '.join(leftovers[a])} "
                          f"for {len(sources) - i - 1} later file(s)")
    print(f"{len(batches)} batches of {len(jobs)} files: {found} shared names; {notes} files leave a "
          "`using namespace` or #define to the files after them (--list names them)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
