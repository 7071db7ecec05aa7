#!/usr/bin/env python3
"""What the game costs, for two builds side by side (the earlier one first):

  * CPU % of one core per scene in a 1280 x 720 window under Xvfb (software GL):
    the start menu left alone, Vulcan level 1 flown by a fixed replay, and that
    level paused;
  * the first frame: milliseconds from the program's start to its first
    present, and the CPU milliseconds spent until then (sound opened on SDL's
    dummy driver, as a real device would be);
  * private memory in a level (smaps_rollup, after 5 s of the replay);
  * the peer, Debian's supertransball2 (an SDL 1.2 cave flyer), when it is
    installed: its first screen and its demos in a 1280 x 960 window (its 400 % zoom),
    a key pressed through XTest to reach its title, which plays them;
  * headless: every planet's level 27 with every enemy active, left alone for
    120 s of game time, and the autopilot flying it, as times real time: 120 s
    over the CPU seconds the run took beyond loading the level (CPU, not wall
    time, so that other work on the machine counts less).

The medians of a few runs are printed, never judged: the machine may be busy.

usage: bench/scripts/cpu-per-scene.py [OLD/tether] [NEW/tether] [--runs N] [--no-headless]
       (defaults: /work/baseline/build/tether and build/tether)
"""
import argparse
import contextlib
import ctypes
import json
import os
import resource
import shutil
import statistics
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PLANETS = [("Vulcan", "Phase_Cave"), ("Wind", "Wind_Planet2D"), ("Water", "Water_Planet"),
           ("Light", "Light_Phase"), ("Dark", "Dark_Phase")]


@contextlib.contextmanager
def xvfb(display, screen="1280x720x24"):
    """An X server of its own on DISPLAY for the length of the block."""
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", screen, "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.5)
    try:
        yield
    finally:
        server.kill()
        server.wait()


@contextlib.contextmanager
def session(prefix):
    """A scratch folder and a 1280 x 720 X screen, both gone after the block: (folder, display)."""
    work = tempfile.mkdtemp(prefix=prefix)
    display = f":{90 + os.getpid() % 500}"
    try:
        with xvfb(display):
            yield work, display
    finally:
        shutil.rmtree(work, ignore_errors=True)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def private_mb(pid):
    """Private memory and the written part of it, in MB. The clean part is mostly
    library code that no other process has mapped at that moment: another GL
    program running beside this one makes it shared, so it is the figure that
    wanders from run to run; the written part does not."""
    kb = {"Private_Clean:": 0, "Private_Dirty:": 0}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            key = line.split(" ", 1)[0]
            if key in kb:
                kb[key] += int(line.split()[1])
    return (kb["Private_Clean:"] + kb["Private_Dirty:"]) / 1024, kb["Private_Dirty:"] / 1024


class Bench:
    def __init__(self, work, display, shim):
        self.work, self.display, self.shim = work, display, shim

    def env(self, **extra):
        e = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        e.pop("SDL_VIDEODRIVER", None)
        e.update(extra)
        return e

    def start(self, binary, args, **env):
        store = os.path.join(self.work, "store.db")
        return subprocess.Popen([binary, "--store", store, *args], env=self.env(**env),
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)

    def cpu_percent(self, binary, args, warm=3.0, seconds=8.0):
        p = self.start(binary, args)
        try:
            time.sleep(warm)
            c0, t0 = cpu_seconds(p.pid), time.time()
            time.sleep(seconds)
            c1, t1 = cpu_seconds(p.pid), time.time()
        finally:
            p.kill()
            p.wait()
        return 100 * (c1 - c0) / (t1 - t0)

    def memory(self, binary, args, after=5.0):
        p = self.start(binary, args)
        try:
            time.sleep(after)
            return private_mb(p.pid)
        finally:
            p.kill()
            p.wait()

    def first_frame(self, binary):
        t = time.time()
        p = self.start(binary, [], LD_PRELOAD=self.shim, FIRST_PRESENT_EXIT="1")
        _, err = p.communicate(timeout=60)
        for line in err.splitlines():
            if line.startswith("first-present"):
                _, at, cpu = line.split()
                return (float(at) - t) * 1000, float(cpu) * 1000
        return float("nan"), float("nan")

    @staticmethod
    def child_cpu(cmd, **kw):
        r0 = resource.getrusage(resource.RUSAGE_CHILDREN)
        r = subprocess.run(cmd, text=True, capture_output=True, **kw)
        r1 = resource.getrusage(resource.RUSAGE_CHILDREN)
        return r, (r1.ru_utime - r0.ru_utime) + (r1.ru_stime - r0.ru_stime)

    def headless(self, binary, lines):
        store = os.path.join(self.work, "headless.db")
        r, cpu = self.child_cpu([binary, "--headless", "--store", store, "--script", "-"],
                                input="\n".join(lines) + "\n")
        r.check_returncode()
        return cpu

    def level27(self, binary, planet, scene, seconds=120):
        # Every enemy the layout leaves hidden is shown: the level at its busiest.
        load = [f"set {planet}Load_Phase.lvlSelected 27", f"load {scene}"]
        dump = subprocess.run([binary, "--headless", "--store", os.path.join(self.work, "h.db"), "--script", "-"],
                              input="\n".join(load + ["dump"]) + "\n", text=True, capture_output=True, check=True)
        objects = json.loads(dump.stdout.splitlines()[-1])["objects"]
        hidden = [o["path"] for o in objects if "/" not in o["path"] and o["name"].startswith("Enemy") and not o["active"]]
        shown = load + [f"activate {p}" for p in hidden]
        cpu = self.headless(binary, shown + [f"run {seconds}"]) - self.headless(binary, shown)
        return seconds / cpu

    def autopilot(self, binary, planet, level=27):
        r, cpu = self.child_cpu([binary, "--headless", "--autopilot", "--planet", planet, "--level", str(level),
                                 "--store", os.path.join(self.work, "a.db")])
        if r.returncode not in (0, 1) or "time-out" not in r.stdout:  # flown to its 120 s clock
            return float("nan")
        loading = self.headless(binary, [f"set {planet}Load_Phase.lvlSelected {level}",
                                         f"load {dict(PLANETS)[planet]}"])
        return 120 / (cpu - loading)


PEER = "/usr/games/supertransball2"


def press_key(display, keysym):
    # One key down and up through XTest, as a player's finger would.
    x11, xtst = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XStringToKeysym.restype = ctypes.c_ulong
    d = ctypes.c_void_p(x11.XOpenDisplay(display.encode()))
    if not d.value:
        return
    code = x11.XKeysymToKeycode(d, ctypes.c_ulong(x11.XStringToKeysym(keysym.encode())))
    for down in (1, 0):
        xtst.XTestFakeKeyEvent(d, code, down, 0)
        x11.XFlush(d)
        time.sleep(0.1)
    x11.XCloseDisplay(d)


def peer_cpu(work, display):
    """The peer's CPU % of one core on its first screen (4-10 s after start, before any key)
    and in its demos (which its title plays some seconds after a key: 22-30 s); nan for a
    figure it did not live to give (a key at the wrong moment may end it)."""
    home = tempfile.mkdtemp(prefix="peer-", dir=work)
    os.makedirs(os.path.join(home, ".supertransball2"))
    with open(os.path.join(home, ".supertransball2", "transball.cfg"), "w") as f:
        f.write("113 97 111 112 32 13 282\n0 4\n")  # its keys as it writes them, windowed, 400 % zoom
    env = dict(os.environ, HOME=home, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    p = subprocess.Popen([PEER], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    start = time.time()
    marks = {}

    def mark(at):
        time.sleep(max(0.0, start + at - time.time()))
        marks[at] = (cpu_seconds(p.pid) if p.poll() is None else float("nan"), time.time())

    pct = lambda a, b: 100 * (marks[b][0] - marks[a][0]) / (marks[b][1] - marks[a][1])
    try:
        mark(4)
        mark(10)
        press_key(display, "space")  # past its first screen to the title
        mark(22)
        mark(30)
        return pct(4, 10), pct(22, 30)
    finally:
        p.kill()
        p.wait()


def write_replays(work):
    # Vulcan level 1 flown by hand in a fixed pattern, and the same level paused.
    lines = ["# tether replay 1", "set VulcanLoad_Phase.lvlSelected 1", "load Phase_Cave"]
    for i in range(120):
        turn = "Right" if i % 2 else "Left"
        lines += ["key down Up", "frames 20", "key up Up", f"key down {turn}", "frames 12", f"key up {turn}",
                  "frames 20"]
    level = os.path.join(work, "level.replay")
    with open(level, "w") as f:
        f.write("\n".join(lines) + "\n")
    paused = os.path.join(work, "paused.replay")
    with open(paused, "w") as f:
        f.write("# tether replay 1\nset VulcanLoad_Phase.lvlSelected 1\nload Phase_Cave\nframes 30\n"
                "key down Escape\nframes 2\nkey up Escape\nframes 100000\n")
    return level, paused


def main():
    parser = argparse.ArgumentParser(description="CPU per scene, first frame and memory of two builds side by side")
    parser.add_argument("old", nargs="?", default="/work/baseline/build/tether")
    parser.add_argument("new", nargs="?", default="build/tether")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--no-headless", action="store_true")
    opts = parser.parse_args()
    old, new, runs = opts.old, opts.new, opts.runs
    # A binary linked a moment ago has its pages still dirty in the page cache, and
    # they would count as written memory until the kernel writes them back.
    os.sync()
    with session("tether-bench-") as (work, display):
        shim = os.path.join(work, "first_present.so")
        subprocess.run(["gcc", "-O2", "-shared", "-fPIC", os.path.join(HERE, "first_present.c"), "-o", shim, "-ldl"],
                       check=True)
        b = Bench(work, display, shim)
        level, paused = write_replays(work)
        med = lambda f: statistics.median(f() for _ in range(runs))
        rows = []

        def row(name, fn, fmt):
            values = [fn(old), fn(new)]
            rows.append((name, *[fmt % v for v in values]))
            print(f"{name:44s} {rows[-1][1]:>12s} {rows[-1][2]:>12s}", flush=True)

        print(f"{'':44s} {'old':>12s} {'new':>12s}\n{'':44s} {old[-24:]:>12s} {new[-24:]:>12s}")
        row("start menu, % of a core", lambda x: med(lambda: b.cpu_percent(x, [])), "%.1f")
        row("Vulcan 1 flown (replay), % of a core", lambda x: med(lambda: b.cpu_percent(x, ["--replay", level])),
            "%.1f")
        row("Vulcan 1 paused, % of a core", lambda x: med(lambda: b.cpu_percent(x, ["--replay", paused])), "%.1f")
        row("first frame, ms after start", lambda x: statistics.median(b.first_frame(x)[0] for _ in range(runs + 2)),
            "%.0f")
        row("first frame, CPU ms until then", lambda x: statistics.median(b.first_frame(x)[1] for _ in range(runs + 2)),
            "%.0f")
        memory = {x: [b.memory(x, ["--replay", level]) for _ in range(runs)] for x in (old, new)}
        row("private memory in a level, MB", lambda x: statistics.median(m[0] for m in memory[x]), "%.1f")
        row("  of it written (private dirty), MB", lambda x: statistics.median(m[1] for m in memory[x]), "%.1f")
        if os.path.exists(PEER):
            peer_display = f":{600 + os.getpid() % 300}"
            # A screen larger than its window: on one just its size the peer sits idle.
            with xvfb(peer_display, "1600x1200x24"):
                runs_peer = [peer_cpu(work, peer_display) for _ in range(runs)]
            for i, name in enumerate(("first screen", "demos")):
                alive = [r[i] for r in runs_peer if r[i] == r[i]]
                v = "%.1f" % statistics.median(alive) if alive else "-"
                print(f"{'peer ' + name + ' (1280 x 960), % of a core':44s} {'':>12s} {v:>12s}", flush=True)
        if opts.no_headless:
            return
        for planet, scene in PLANETS:
            row(f"{planet} 27 left alone, x real time", lambda x: med(lambda: b.level27(x, planet, scene)), "%.0f")
        for planet, _ in PLANETS:
            row(f"{planet} 27 autopilot, x real time", lambda x: med(lambda: b.autopilot(x, planet)), "%.0f")


if __name__ == "__main__":
    main()
