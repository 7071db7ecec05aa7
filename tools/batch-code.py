#!/usr/bin/env python3
"""Checks that compiling files in batches made no name mean something else.

Builds TARGETS of SOURCE twice into BUILD without optimisation (-O0, one section a
function), once with every file alone and once in batches (TETHER_BATCHES), and
compares every function's code. Without optimisation each function is compiled for
itself, so a batch changes what a function does only by making one of its names mean
another file's overload, constant or type.
- A function of the batched build that calls or refers to a symbol its build alone
  never does is a fault: it is printed, and the exit status is 1.
- A function whose instructions differ while it refers to nothing new is printed as a
  note with the difference. The compiler may leave out clean-up code where a callee
  defined in the same batch cannot throw; any other difference (a constant) wants a look.

usage: tools/batch-code.py SOURCE BUILD [TARGET ...]   (default: tether_platform tether_game;
       BUILD must not exist and is removed at the end; JOBS from the environment)
"""
import collections
import difflib
import os
import re
import shutil
import subprocess
import sys

FUNC = re.compile(r"^Disassembly of section \.text\.(.+):$")
RELOC = re.compile(r"^\s*R_X86_64_\w+\s+(.+?)(?:[-+]0x[0-9a-f]+)?$")


def lambdas(name):
    """A lambda's (or unnamed type's) number counts those before it in its unit, and the
    compiler may tag a library function's name [abi:cxx11] in one unit and not another."""
    return re.sub(r"#\d+\}", "#}", name).replace("[abi:cxx11]", "")


def demangled(names):
    r = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=True)
    return [lambdas(n) for n in r.stdout.splitlines()]


def configure_and_build(source, build, batches, targets):
    env = dict(os.environ, CCACHE_DISABLE="1")
    flags = "-O0 -ffunction-sections -fdata-sections"
    subprocess.run(["cmake", "-S", source, "-B", build, "-DCMAKE_BUILD_TYPE=Plain", f"-DCMAKE_CXX_FLAGS={flags}",
                    f"-DTETHER_BATCHES={'ON' if batches else 'OFF'}", "-DCMAKE_CXX_COMPILER_LAUNCHER="],
                   check=True, env=env, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "-j", os.environ.get("JOBS", "4"), "--target", *targets], check=True,
                   env=env, stdout=subprocess.DEVNULL)


def functions(build, targets):
    """Every function's normalised code, as a count of each form per name."""
    out = collections.defaultdict(collections.Counter)
    sections = {}
    objects = []
    for root, _, files in os.walk(build):
        if any(f"/{t}.dir" in root for t in targets):
            objects += [os.path.join(root, f) for f in files if f.endswith(".o")]
    for obj in sorted(objects):
        dump = subprocess.run(["objdump", "-drC", "--no-show-raw-insn", "--no-addresses", obj],
                              capture_output=True, text=True, check=True).stdout
        name, body = None, []

        def keep():
            # A unit's static initialisers are gathered into one function a unit; the
            # order they run in is what the scenario dumps check.
            if name and not name.startswith(("_GLOBAL__sub_I_", "_Z41__static_initialization")):
                out[name]["\n".join(body)] += 1

        for line in dump.splitlines():
            m = FUNC.match(line)
            if m:
                keep()
                name, body = m.group(1), []
                continue
            if name is None or not line.strip() or line.startswith("<"):
                continue
            r = RELOC.match(line)
            if r:
                # A local label's number (.LC3) and an offset into a section depend on
                # what else the unit holds; the symbol named does not.
                # A call to a function of the same unit may name its section instead.
                target = r.group(1)
                if target.startswith(".text."):
                    body.append("-> " + sections.setdefault(target[6:], target[6:]))
                elif target.startswith("."):
                    body.append("-> " + re.sub(r"\d+$", "", target))
                else:
                    body.append("-> " + lambdas(target))
            else:
                # Jumps name the function plus an offset; keep the instruction only.
                body.append(re.sub(r"<[^>]*>", "", line.strip()))
        keep()
    # Names by what they mean (the sections' names are mangled).
    names, merged = sorted(set(out) | set(sections)), collections.defaultdict(collections.Counter)
    meaning = dict(zip(names, demangled(names) if names else []))
    for n, codes in out.items():
        for code, count in codes.items():
            code = re.sub(r"^-> (\S+)$", lambda m: "-> " + meaning.get(m.group(1), m.group(1)), code, flags=re.M)
            merged[meaning[n]][code] += count
    return merged


def refers_to(codes):
    return {line for code in codes for line in code.splitlines() if line.startswith("-> ")}


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, build = sys.argv[1], sys.argv[2]
    targets = sys.argv[3:] or ["tether_platform", "tether_game"]
    if os.path.exists(build):
        print(f"batch-code: {build} exists; give a new folder", file=sys.stderr)
        return 2
    try:
        configure_and_build(source, build, False, targets)
        alone = functions(build, targets)
        configure_and_build(source, build, True, targets)
        together = functions(build, targets)
    finally:
        shutil.rmtree(build, ignore_errors=True)
    names = set(alone) | set(together)
    faults = notes = 0
    for n in sorted(names):
        a, b = set(alone.get(n, ())), set(together.get(n, ()))
        if a == b or not a or not b:
            continue  # the same, or emitted in one build only (an inline function nobody calls)
        new = refers_to(b) - refers_to(a)
        if new:
            faults += 1
            print(f"FAULT {n}: in a batch it refers to {', '.join(sorted(x[3:] for x in new))}")
            continue
        notes += 1
        other = sorted(b - a)[0]
        diff = difflib.unified_diff(sorted(a)[0].splitlines(), other.splitlines(), "alone", "in a batch", n=0,
                                    lineterm="")
        print(f"note {n}: its code differs, naming nothing new:")
        print("\n".join(list(diff)[2:14]))
    print(f"{len(names)} functions compared: {faults} refer to something new in a batch, "
          f"{notes} differ otherwise")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
