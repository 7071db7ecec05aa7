#!/usr/bin/env python3
"""Where a frame of Vulcan level 1, flown by cpu-per-scene.py's replay, goes on
this machine's GL, part by part, for one or more builds side by side: the
drawing thread's CPU milliseconds of each clear, run of geometry (blended or
opaque, with the vertices it sent) and run of texture copies (text) of a frame,
and of the present, averaged over 300 frames (bench/scripts/draw_costs.c,
preloaded, says how).

Each draw is made to finish before the next, so the figures add up to more than
a frame costs when drawn as one: read them as shares. In a 1280 x 720 window
under Xvfb, a frame of its own X screen.

usage: bench/scripts/frame-draws.py [BUILD/tether ...]   (default: build/tether)
"""
import importlib
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
scenes = importlib.import_module("cpu-per-scene")


def draws(binary, work, display, shim, replay):
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", LD_PRELOAD=shim)
    env.pop("SDL_VIDEODRIVER", None)
    p = subprocess.Popen([binary, "--store", os.path.join(work, "store.db"), "--replay", replay], env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    rows, present = [], None
    deadline = time.time() + 60
    try:
        for line in p.stderr:
            parts = line.split()
            if parts[:1] == ["draw"]:
                rows.append((int(parts[1]), parts[2], int(parts[3]), float(parts[4])))
            elif parts[:1] == ["present"]:
                present = float(parts[1])
                break
            if time.time() > deadline:
                break
    finally:
        p.kill()
        p.wait()
    return rows, present


def main():
    binaries = sys.argv[1:] or ["build/tether"]
    with scenes.session("tether-draws-") as (work, display):
        shim = os.path.join(work, "draw_costs.so")
        subprocess.run(["gcc", "-O2", "-shared", "-fPIC", os.path.join(HERE, "draw_costs.c"), "-o", shim, "-ldl"],
                       check=True)
        replay, _ = scenes.write_replays(work)
        results = [draws(b, work, display, shim, replay) for b in binaries]
    print(f"{'draw':28s}" + "".join(f"{b[-24:]:>26s}" for b in binaries))
    slots = sorted({r[0] for rows, _ in results for r in rows})
    for s in slots:
        cells, label = [], ""
        for rows, _ in results:
            hit = [r for r in rows if r[0] == s]
            if hit:
                _, what, count, ms = hit[0]
                label = label or f"{s:2d} {what}"
                unit = "vertices" if what.startswith("geometry") else "px" if what == "copy" else ""
                cells.append(f"{ms:7.3f} ms {count:>6d} {unit:8s}" if unit else f"{ms:7.3f} ms {'':15s}")
            else:
                cells.append(f"{'-':>24s}")
        print(f"{label:28s}" + "".join(f"{c:>26s}" for c in cells))
    print(f"{'present':28s}" + "".join(f"{(p if p is not None else float('nan')):7.3f} ms {'':15s}".rjust(26)
                                       for _, p in results))
    print(f"{'all':28s}" + "".join(
        f"{sum(r[3] for r in rows) + (p or 0):7.3f} ms {'':15s}".rjust(26) for rows, p in results))


if __name__ == "__main__":
    main()
