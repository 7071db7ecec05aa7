#!/usr/bin/env python3
"""Peak memory of the game after 2 s and after 60 s of game time, in the window
(paced to the display, so the 60 s run takes a minute) and in screenshot mode,
on Vulcan level 1. Samples /proc/PID/smaps_rollup while the game runs.

"private" is Private_Dirty: the process's own written pages (heap, buffers,
the GL driver's data), without the code of the libraries and the GL driver,
which is mapped from files and could be dropped and read back at any time.

usage: bench/memory.py [BUILD/tether [SECONDS ...]]   (SDL_VIDEODRIVER defaults to offscreen)
"""
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
LEVEL = os.path.join(HERE, "scripts", "level1.script")


def rollup(pid):
    out = {}
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                parts = line.split()
                if len(parts) >= 3 and parts[1].isdigit():
                    out[parts[0].rstrip(":")] = int(parts[1])
    except OSError:
        pass
    return out


def measure(cmd, env):
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak_private = peak_rss = 0
    while p.poll() is None:
        r = rollup(p.pid)
        peak_private = max(peak_private, r.get("Private_Dirty", 0))
        peak_rss = max(peak_rss, r.get("Rss", 0))
        time.sleep(0.02)
    if p.returncode != 0:
        return f"failed ({p.returncode})"
    return f"peak private {peak_private / 1024:6.1f} MB, peak RSS {peak_rss / 1024:6.1f} MB"


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "tether")
    env = dict(os.environ)
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    with tempfile.TemporaryDirectory() as tmp:
        store = os.path.join(tmp, "s.db")
        for seconds in [float(a) for a in sys.argv[2:]] or (2, 60):
            script = os.path.join(tmp, f"window{seconds}.script")
            with open(LEVEL) as src, open(script, "w") as out:
                out.write(src.read() + f"run {seconds}\nquit\n")
            print(f"window, {seconds:4g} s of game time:     " +
                  measure([game, "--store", store, "--script", script], env), flush=True)
            print(f"screenshot, {seconds:4g} s of game time: " +
                  measure([game, "--store", store, "--script", LEVEL, "--screenshot",
                           os.path.join(tmp, "shot.png"), "--after", str(seconds)], env), flush=True)


if __name__ == "__main__":
    main()
