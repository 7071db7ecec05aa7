#!/usr/bin/env python3
"""Kills the game with SIGKILL around the level-end save, again and again, and
checks after every kill that the saved progress is whole: the best score, the
two ranking totals and the coin total either all hold the new level end or all
hold the one before. Not part of `make test` (it takes a minute or two).

    python3 fuzz/kill_level_end.py build/tether [KILLS] [STORE_FOLDER]

Each round plays Vulcan level 1 with a score one higher than the last round's
(so every level end is a new best), runs the runner to just before the time-out
save, then sends the last `run` and kills the process after a random delay of
0 to 6 ms, when the save is being written. Every tenth round is killed at any
moment of the whole run instead.
"""
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time


def stored(path):
    """The settings as a dict, after an integrity check; opened read-only."""
    if not os.path.exists(path):
        return {}
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        if verdict != "ok":
            raise SystemExit(f"integrity check failed: {verdict}")
        try:
            return dict(db.execute("SELECT key, value FROM settings"))
        except sqlite3.OperationalError:
            return {}  # killed before the table was created
    finally:
        db.close()


def main():
    tether = sys.argv[1] if len(sys.argv) > 1 else "build/tether"
    kills = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    folder = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="tether-kill-")
    path = os.path.join(folder, "settings.db")
    rng = random.Random(20261223)
    saved = {"scoreLvl1Vulcan": 0, "timeTotal": 0, "scoreTotalRanking": 0, "scoreSpaceCoinsTotalRanking": 0}
    outcome = {"before the save": 0, "after the save": 0, "run ended": 0}
    for round_ in range(kills):
        score = saved["scoreLvl1Vulcan"] + 1
        anywhere = round_ % 10 == 9
        p = subprocess.Popen([tether, "--headless", "--store", path, "--script", "-"], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        start = time.perf_counter()
        p.stdin.write(f"set VulcanLoad_Phase.lvlSelected 1\nload Phase_Cave\nset ScoreControle.score {score}\n"
                      "run 121.95\ndump\n")
        p.stdin.flush()
        if anywhere:
            delay = rng.uniform(0, 0.2)
            p.stdin.write("run 0.2\nquit\n")
            p.stdin.flush()
            while time.perf_counter() - start < delay:
                pass
        else:
            p.stdout.readline()  # the runner stands just before the save
            p.stdin.write("run 0.2\nquit\n")
            p.stdin.flush()
            delay = rng.uniform(0, 0.006)
            t0 = time.perf_counter()
            while time.perf_counter() - t0 < delay:
                pass
        p.send_signal(signal.SIGKILL)
        p.wait()
        if p.returncode != -signal.SIGKILL:
            outcome["run ended"] += 1
        now = stored(path)
        got = {k: now.get(k, 0) for k in saved}
        after = {"scoreLvl1Vulcan": score, "timeTotal": saved["timeTotal"] + 2, "scoreTotalRanking": score,
                 "scoreSpaceCoinsTotalRanking": 0}
        if got == saved:
            outcome["before the save"] += 1
        elif got == after:
            outcome["after the save"] += 1
            saved = after
        else:
            raise SystemExit(f"round {round_}: progress left half saved: {got} (before {saved}, whole {after})")
        if any(n.startswith("settings.db.damaged") for n in os.listdir(folder)):
            raise SystemExit(f"round {round_}: the store was moved aside as damaged")
    # The game itself reads the store as whole.
    out = subprocess.run([tether, "--headless", "--store", path], input="dump\n", capture_output=True, text=True)
    d = json.loads(out.stdout)
    if d["storeStatus"]["savesOff"] or any("damaged" in l for l in d["log"]):
        raise SystemExit(f"the game did not take the store: {d['log']}")
    print(f"{kills} kills: {outcome}; final {saved}; store {folder}")


if __name__ == "__main__":
    main()
