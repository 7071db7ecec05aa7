#!/bin/sh
# A clean build's cost: configures SOURCE into an empty BUILD folder, builds it without
# ccache, and prints the CPU seconds (user + system) and wall seconds of the whole build,
# the CPU seconds of every target's compiles and links, and the costliest files.
# Other builds on the machine make every figure larger: run it on a quiet machine, or
# two checkouts one after the other, and say the load (printed at the start and end).
# The per-step timing adds about a quarter to the total; STEPS=0 leaves it out, so the
# total is the build's own (and no per-target table is printed).
# usage: [STEPS=0] bench/scripts/build-cpu.sh SOURCE BUILD [JOBS] [cmake options...]
set -e
src=$(cd "$1" && pwd) build=$2 jobs=${3:-6}
shift 2 && { [ $# -gt 0 ] && shift; } || true
[ -e "$build" ] && { echo "build-cpu: $build exists; give a new folder" >&2; exit 2; }
mkdir -p "$build" && build=$(cd "$build" && pwd)
log=$build/compile-times.txt
# Each compile and link is run under time(1); the line names what it made.
cat > "$build/timed.sh" <<EOF
#!/bin/sh
out=""; prev=""
for a in "\$@"; do [ "\$prev" = "-o" ] && out="\$a"; prev="\$a"; done
exec /usr/bin/time -a -o "$log" -f "%U %S %e \$out" "\$@"
EOF
chmod +x "$build/timed.sh"
echo "load at start: $(cut -d' ' -f1-3 /proc/loadavg)"
launcher=$build/timed.sh
[ "${STEPS:-1}" = 0 ] && launcher=
CCACHE_DISABLE=1 CMAKE_CXX_COMPILER_LAUNCHER= CMAKE_C_COMPILER_LAUNCHER= \
  cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" \
  -DCMAKE_CXX_LINKER_LAUNCHER="$launcher" "$@" >"$build/configure.txt"
CCACHE_DISABLE=1 /usr/bin/time -o "$build/total.txt" -f "%U %S %e" \
  cmake --build "$build" -j "$jobs" >"$build/build.txt" 2>&1 || { echo "build-cpu: the build failed, see $build/build.txt" >&2; exit 1; }
echo "load at end:   $(cut -d' ' -f1-3 /proc/loadavg)"
touch "$log"
python3 - "$log" "$build/total.txt" <<'EOF'
import collections, sys
rows = []
for line in open(sys.argv[1]):
    p = line.split()
    try:
        rows.append((float(p[0]) + float(p[1]), p[3] if len(p) > 3 else "?"))
    except (ValueError, IndexError):
        pass  # time(1)'s own notes
u, s, e = (float(x) for x in open(sys.argv[2]).read().split()[:3])
print(f"clean build: {u + s:.0f} s CPU, {e:.0f} s wall ({len(rows)} compiles and links timed)")
if not rows:
    sys.exit(0)
by = collections.defaultdict(lambda: [0.0, 0])
for cpu, out in rows:
    t = out.split("CMakeFiles/")[1].split(".dir")[0] if "CMakeFiles/" in out else "links"
    by[t][0] += cpu
    by[t][1] += 1
print("CPU s  steps  target")
for t, (cpu, n) in sorted(by.items(), key=lambda kv: -kv[1][0]):
    print(f"{cpu:6.1f} {n:6d}  {t}")
print("costliest steps:")
for cpu, out in sorted(rows, reverse=True)[:15]:
    print(f"{cpu:6.1f}  {out}")
EOF
