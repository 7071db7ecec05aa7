#!/usr/bin/env python3
"""Where a level's private memory is: each mapping's private clean and written
(private dirty) kilobytes, summed by file ([heap], [anon] and [stack] for the
others), for one or more builds, after 5 s of Vulcan level 1 flown by the same
replay as cpu-per-scene.py, in a 1280 x 720 window under Xvfb.

The clean part of a library counts as private only while no other process maps
it: with another GL program running, libLLVM's code reads as shared.

usage: bench/scripts/level-memory.py [BINARY ...] [--after SECONDS] [--top N]
       (default: build/tether)
"""
import argparse
import collections
import importlib
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
cps = importlib.import_module("cpu-per-scene")  # a dash: no import statement can name it


def mappings(pid):
    kb = collections.defaultdict(lambda: [0, 0])
    name = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            parts = line.split()
            if parts[0].endswith(":"):
                if parts[0] == "Private_Clean:":
                    kb[name][0] += int(parts[1])
                elif parts[0] == "Private_Dirty:":
                    kb[name][1] += int(parts[1])
            else:  # a mapping's first line: range, perms, offset, device, inode[, path]
                name = os.path.basename(parts[5]) if len(parts) > 5 else "[anon]"
    return kb


def main():
    parser = argparse.ArgumentParser(description="a level's private memory by mapping")
    parser.add_argument("binaries", nargs="*", default=["build/tether"])
    parser.add_argument("--after", type=float, default=5.0)
    parser.add_argument("--top", type=int, default=15)
    opts = parser.parse_args()
    os.sync()  # a binary linked a moment ago would count as written
    with cps.session("tether-memory-") as (work, display):
        b = cps.Bench(work, display, None)
        level, _ = cps.write_replays(work)
        for binary in opts.binaries:
            p = b.start(binary, ["--replay", level])
            try:
                time.sleep(opts.after)
                kb = mappings(p.pid)
            finally:
                p.kill()
                p.wait()
            clean, dirty = sum(v[0] for v in kb.values()), sum(v[1] for v in kb.values())
            print(f"{binary}: private {(clean + dirty) / 1024:.1f} MB, clean {clean / 1024:.1f}, "
                  f"written {dirty / 1024:.1f}")
            print(f"  {'clean kB':>9s} {'written kB':>10s}  mapping")
            for name, (c, d) in sorted(kb.items(), key=lambda kv: -sum(kv[1]))[:opts.top]:
                print(f"  {c:9d} {d:10d}  {name}")


if __name__ == "__main__":
    main()
