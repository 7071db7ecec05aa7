#!/usr/bin/env python3
"""Wall time of a level end's frames (the time-out save and the menu's first
frame) while another program holds the store's write lock, taken after the
game started, as a second copy of the game in the middle of its own save.

    python3 bench/scripts/level-end-lock.py TETHER [RUNS] [--free]

Plays Vulcan level 1 in the runner to just before its save, takes the lock,
then times `run 0.6` (the save's frames and the load of the menu) up to the
dump after it; then lets the lock go and quits. Prints each run and the median,
and whether the save reached the file. --free: the same without the lock.
"""
import os
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time


def one(tether, hold):
    folder = tempfile.mkdtemp(prefix="tether-lock-")
    path = os.path.join(folder, "settings.db")
    # A played store: the keys the menu writes are there already.
    subprocess.run([tether, "--headless", "--store", path], input="load Menu\nquit\n", text=True,
                   capture_output=True)
    p = subprocess.Popen([tether, "--headless", "--store", path, "--script", "-"], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
    p.stdin.write("set VulcanLoad_Phase.lvlSelected 1\nload Phase_Cave\nset ScoreControle.score 20\n"
                  "run 121.9\ndump\n")
    p.stdin.flush()
    p.stdout.readline()
    other = sqlite3.connect(path, isolation_level=None)
    if hold:
        other.execute("BEGIN IMMEDIATE")
    t0 = time.perf_counter()
    p.stdin.write("run 0.6\ndump\n")
    p.stdin.flush()
    p.stdout.readline()
    took = time.perf_counter() - t0
    if hold:
        other.execute("ROLLBACK")
    other.close()
    p.stdin.write("quit\n")
    p.stdin.close()
    p.wait()
    db = sqlite3.connect(path)
    best = dict(db.execute("SELECT key, value FROM settings")).get("scoreLvl1Vulcan", 0)
    db.close()
    return took, best == 20


def main():
    tether = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2].isdigit() else 5
    hold = "--free" not in sys.argv
    times = []
    for _ in range(runs):
        took, saved = one(tether, hold)
        times.append(took)
        print(f"  {took * 1000:.1f} ms, saved: {saved}")
    print(f"{tether} ({'write lock held' if hold else 'file free'}): median {statistics.median(times) * 1000:.1f} ms "
          f"over {runs} runs")


if __name__ == "__main__":
    main()
