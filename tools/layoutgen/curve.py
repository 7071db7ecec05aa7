#!/usr/bin/env python3
"""Makes each planet's levels climb: the designed rows are tuned so that later levels are harder
(lower median score, later first goal), every flight of the level proof passes, and no two
levels of one cave are twins.

    python3 tools/layoutgen/curve.py PLANET... [--write] [--jobs N] [--keep DIR]
    python3 tools/layoutgen/curve.py --mend PLANET LEVEL... [--write] [--jobs N] [--keep DIR]

A row is tuned only by giving its own places other roles, so every place stays where the cave
was baked open for it: which goal-list entry is the goal at the start, whether the start trades
places with a goal-list entry, and whether a later ball respawn trades places with one. Each variant of
every designed row is flown by build/levelproof (ships 1-6, seeds 0-2) on a scratch copy of the
assets; then per planet the variants are picked, one per designed row, so that the rank
correlation of level number with the median score falls to -0.5 or below and with the median
time to the first goal rises to +0.5 or above, among variants whose 18 flights all pass and
that make no twins and do not score with no input in 120 s. Rows that the level design fixes are never touched and are flown as they
are. --write puts the picked rows into assets/layouts/<planet>.txt; then run make test and
make levels. The same build and rows give the same picks. --mend takes rows that fail a flight
in every variant and searches variants of variants, level by level, for one that passes all.
"""
import hashlib
import math
import random
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "bake"))
import clearway  # noqa: E402
from make_bake_list import fixed_rows  # noqa: E402
PLANETS = ("wind", "water", "light", "dark")  # Vulcan's rows are all fixed
# The goal box asks 7.1 of the real walls; the cave's cells are coarser, so more is asked here.
GOAL_ROOM = 10.0
TWIN = 25.0  # start, ball and goal of two levels of one cave all this close: twins
FIRST_GOAL_NONE = 120.0


def pt(s):
    x, y = s.split(",")
    return (float(x), float(y))


def fmt(p):
    return f"{p[0]:g},{p[1]:g}"


class Row:
    def __init__(self, line):
        self.line = line
        self.f = [x.strip() for x in line.split("|")]
        self.level = int(self.f[0])

    def field(self, i):
        return [pt(p) for p in self.f[i].split()]

    def with_fields(self, changes):
        parts = self.line.split("|")
        for i, v in changes.items():
            parts[i] = " " + v + (" " if i < len(parts) - 1 else "")
        return "|".join(parts)


def variants(row, planet):
    """(name, line) for the role changes of the row's own places, the row itself first: each
    goal-list entry as the first goal, and the start traded with a goal-list entry where the
    start's place has room for a goal."""
    start = row.field(3)[0]
    goals = row.field(9)
    out = [("as is", row.line)]

    def make(goal_k, start_k):
        g = list(goals)
        s = start
        if start_k:
            s, g[start_k] = g[start_k], s
        g = g[goal_k:] + g[:goal_k]
        return row.with_fields({3: fmt(s), 8: fmt(g[0]), 9: " ".join(fmt(p) for p in g)})

    for k in range(1, 5):
        out.append((f"goal list {k} first", make(k, 0)))
    cave = clearway.Cave(row.f[1], float(row.f[2]))
    if cave.clear[cave.index(start)] >= GOAL_ROOM:
        for k in range(1, 5):
            out.append((f"start traded with goal list {k}", make(0, k)))
    if planet == "light":
        out += beams_off_the_way(row, cave)
    # A ball respawn (not the first ball's) traded with the goal-list entry farthest from it:
    # new balls then come up where goals were, and goals stand where balls came up.
    respawns = row.field(7)
    for j in (1, 2):
        if cave.clear[cave.index(respawns[j])] < GOAL_ROOM:
            continue
        k = max(range(1, 5), key=lambda k: math.dist(goals[k], respawns[j]))
        r, g = list(respawns), list(goals)
        r[j], g[k] = g[k], r[j]
        out.append((f"ball respawn {j} traded with goal list {k}",
                    row.with_fields({7: " ".join(fmt(p) for p in r), 9: " ".join(fmt(p) for p in g)})))
    return out


def beams_off_the_way(row, cave):
    """Light: every gamma ray on the shortest way between the key places traded with a pickup
    place beside the way that has room for it (tools/layoutgen/clearway.py's way and reach)."""
    path, _ = clearway.way(cave, row.f)
    if path is None:
        return []
    enemies, heals, coins = row.field(6), row.field(10), row.field(11)
    on_way = lambda e: any(clearway.reach("gamma", e, p, clearway.MARGIN) for p in path)
    # Heart places, then coin places (not the first: it is where the coin spawner starts).
    places = [(heals, k) for k in range(len(heals))] + [(coins, k) for k in range(1, len(coins))]
    moved = False
    for i in range(0, len(enemies), 2):
        if not on_way(enemies[i]):
            continue
        free = [(lst, k) for lst, k in places if cave.clear[cave.index(lst[k])] >= clearway.ROOM
                and not on_way(lst[k]) and lst[k] not in enemies]
        if not free:
            continue
        lst, k = max(free, key=lambda q: min(math.dist(q[0][q[1]], p) for p in path))
        enemies[i], lst[k] = lst[k], enemies[i]
        moved = True
    if not moved:
        return []
    return [("gamma rays traded with pickup places beside the way",
             row.with_fields({6: " ".join(fmt(p) for p in enemies), 10: " ".join(fmt(p) for p in heals),
                              11: " ".join(fmt(p) for p in coins)}))]


def read(planet):
    path = os.path.join(ROOT, "assets", "layouts", planet + ".txt")
    lines = open(path).read().split("\n")
    rows = {}
    for i, line in enumerate(lines):
        t = line.strip()
        if t and t[0].isdigit():
            rows[int(t.split("|")[0])] = (i, Row(line))
    return path, lines, rows


def scratch_assets(keep):
    """A copy of the assets whose layouts folder is the tool's own; the caves are linked."""
    d = keep or tempfile.mkdtemp(prefix="tether-curve-")
    os.makedirs(d, exist_ok=True)
    for name in os.listdir(os.path.join(ROOT, "assets")):
        src, dst = os.path.join(ROOT, "assets", name), os.path.join(d, name)
        if name == "layouts":
            if os.path.islink(dst):
                os.unlink(dst)
            os.makedirs(dst, exist_ok=True)
            for f in os.listdir(src):
                shutil.copy(os.path.join(src, f), os.path.join(dst, f))
        elif not os.path.exists(dst):
            # Hard links, not symbolic ones: the game refuses a resource that leads outside
            # its assets folder.
            shutil.copytree(src, dst, copy_function=os.link) if os.path.isdir(src) else os.link(src, dst)
    return d


def fly(assets, planet, lines, jobs, level=None):
    """levelproof over the planet with these layout lines: {level: [(score, first, passed)]}.
    The flights of a layout file flown before (same text) are read back from the scratch folder."""
    text = "\n".join(lines)
    with open(os.path.join(assets, "layouts", planet + ".txt"), "w") as f:
        f.write(text)
    key = hashlib.sha1(text.encode()).hexdigest()[:16]
    results = os.path.join(assets, f"flights-{planet}-{level or 'all'}-{key}.txt")
    env = dict(os.environ, TETHER_ASSETS=assets)
    if not os.path.exists(results):
        only = ["--level", str(level)] if level else []
        subprocess.run([os.path.join(ROOT, "build", "levelproof"), "--planet", planet.capitalize(), "--jobs",
                        str(jobs), "--results", results + ".part"] + only, env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        os.replace(results + ".part", results)
    out = {}
    for line in open(results):
        w = line.split()
        if line.startswith("#") or len(w) < 10:
            continue
        level = int(w[1])
        if w[9] == "crashed":
            out.setdefault(level, []).append((0, FIRST_GOAL_NONE, False))
            continue
        score, first, seconds = int(w[4]), float(w[6]), float(w[8])
        passed = score >= 15 and w[9] == "time-out"
        out.setdefault(level, []).append((score, first if first >= 0 else max(FIRST_GOAL_NONE, seconds), passed))
    return out


SCENES = {"wind": ("WindLoad_Phase", "Wind_Planet2D"), "water": ("WaterLoad_Phase", "Water_Planet"),
          "light": ("LightLoad_Phase", "Light_Phase"), "dark": ("DarkLoad_Phase", "Dark_Phase")}


def scores_alone(assets, planet, levels, jobs):
    """The score of each level left alone for 120 s (the layout file as fly() left it)."""
    selected, scene = SCENES[planet]
    env = dict(os.environ, TETHER_ASSETS=assets)
    running, out = [], {}
    for n in levels:
        script = f"set {selected}.lvlSelected {n}\nload {scene}\nrun 120\ndump\n"
        p = subprocess.Popen([os.path.join(ROOT, "build", "tether"), "--headless"], env=env, stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        p.stdin.write(script)
        p.stdin.close()
        running.append((n, p))
        while len(running) >= jobs or (running and n == levels[-1]):
            m, q = running.pop(0)
            text = q.stdout.read()
            q.wait()
            key = '"ScoreControle.score":'
            at = text.rfind(key)
            out[m] = int(text[at + len(key):].split(",")[0].split("}")[0]) if at >= 0 else -1
    return out


def median(v):
    v = sorted(v)
    n = len(v)
    return v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2


def ranks(v):
    order = sorted(range(len(v)), key=lambda i: v[i])
    r = [0.0] * len(v)
    i = 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and v[order[j + 1]] == v[order[i]]:
            j += 1
        for k in range(i, j + 1):
            r[order[k]] = (i + j) / 2 + 1
        i = j + 1
    return r


def spearman(x, y):
    a, b = ranks(x), ranks(y)
    n = len(a)
    ma, mb = sum(a) / n, sum(b) / n
    sab = sum((p - ma) * (q - mb) for p, q in zip(a, b))
    saa = sum((p - ma) ** 2 for p in a)
    sbb = sum((q - mb) ** 2 for q in b)
    return sab / math.sqrt(saa * sbb) if saa and sbb else 0.0


def turned_back(row):
    """Start, ball and goal in the cave's own frame."""
    a = math.radians(-float(row.f[2]))
    c, s = math.cos(a), math.sin(a)
    return [(x * c - y * s, x * s + y * c) for x, y in (row.field(3)[0], row.field(4)[0], row.field(8)[0])]


def twins(a, b):
    return all(math.dist(p, q) < TWIN for p, q in zip(turned_back(a), turned_back(b)))


def group(level):
    return f"own {level}" if level <= 5 else (level - 6) // 5


def tune(planet, write, jobs, keep):
    path, lines, rows = read(planet)
    fixed = fixed_rows(planet)
    designed = sorted(n for n in rows if n not in fixed)
    options = {n: variants(rows[n][1], planet) for n in designed}
    assets = scratch_assets(keep)
    measured = {n: {} for n in rows}  # level -> variant index -> (median score, median first, all passed)
    for v in range(max(len(o) for o in options.values())):
        trial = list(lines)
        for n in designed:
            if v < len(options[n]):
                trial[rows[n][0]] = options[n][v][1]
        flights = fly(assets, planet, trial, jobs)
        alone = scores_alone(assets, planet, [n for n in designed if v < len(options[n])], jobs)
        for n, fl in flights.items():
            if n in fixed and v > 0:
                continue
            if n in designed and v >= len(options[n]):
                continue
            # A designed row that scores with no input is no choice, whatever its flights.
            ok = all(f[2] for f in fl) and (n in fixed or alone.get(n, 0) == 0)
            measured[n][v] = (median([f[0] for f in fl]), median([f[1] for f in fl]), ok)
        print(f"{planet}: variant {v} flown", file=sys.stderr)

    def figures(pick):
        levels = sorted(rows)
        sc = [measured[n][pick.get(n, 0)][0] for n in levels]
        fg = [measured[n][pick.get(n, 0)][1] for n in levels]
        return spearman(levels, sc), spearman(levels, fg)

    def row_of(n, pick):
        return Row(options[n][pick[n]][1]) if n in pick else rows[n][1]

    def twin_free(n, v, pick):
        me = Row(options[n][v][1])
        return not any(twins(me, row_of(m, pick)) for m in rows if m != n and group(m) == group(n) and n > 5)

    before = figures({})
    # Only variants that pass every flight; the row as it is when none does.
    allowed = {n: [v for v in measured[n] if measured[n][v][2]] or [0] for n in designed}
    pick = {n: allowed[n][0] for n in designed}
    for n in designed:
        for v in allowed[n]:
            if twin_free(n, v, pick):
                pick[n] = v
                break

    # Hill climbing from several starts (the first the rows' own variants): each round takes the
    # change of one row's variant that best improves the weaker of the two figures (the score's
    # correlation negated), keeping rows twin-free; the best end wins. Seeded: the same flights
    # give the same picks.
    def goal(p):
        s, f = figures(p)
        return min(-s, f) + 0.1 * (-s + f)

    rng = random.Random(1)
    starts = [pick] + [{n: rng.choice(allowed[n]) for n in designed} for _ in range(12)]
    best_pick, best_goal = pick, goal(pick)
    for p in starts:
        p = dict(p)
        if any(not twin_free(n, p[n], p) for n in designed):
            continue
        for _ in range(200):
            here, change = goal(p), None
            for n in designed:
                for v in allowed[n]:
                    if v == p[n] or not twin_free(n, v, p):
                        continue
                    g = goal({**p, n: v})
                    if g > here + 1e-9:
                        here, change = g, (n, v)
            if not change:
                break
            p[change[0]] = change[1]
        if goal(p) > best_goal:
            best_pick, best_goal = p, goal(p)
    pick = best_pick
    after = figures(pick)
    print(f"{planet}: score {before[0]:+.2f} -> {after[0]:+.2f}, first goal {before[1]:+.2f} -> {after[1]:+.2f}")
    for n in designed:
        m = measured[n][pick[n]]
        flag = "" if m[2] else "  (fails a flight in every variant)"
        print(f"  {planet} {n}: {options[n][pick[n]][0]}, median score {m[0]:g}, first goal {m[1]:.1f} s{flag}")
    if write:
        for n in designed:
            lines[rows[n][0]] = options[n][pick[n]][1]
        open(path, "w").write("\n".join(lines))
    if not keep:
        shutil.rmtree(assets, ignore_errors=True)
    return after


def mend(planet, levels, jobs, keep, write):
    """Rows whose every variant fails a flight: the variant with the fewest failed flights, and
    again from there (variants of variants), until one passes all 18 or nothing gets better."""
    path, lines, rows = read(planet)
    assets = scratch_assets(keep)
    for n in levels:
        line, fails = rows[n][1].line, None
        for depth in range(3):
            best = None
            for name, v in variants(Row(line), planet):
                trial = list(lines)
                trial[rows[n][0]] = v
                fl = fly(assets, planet, trial, jobs, n).get(n, [])
                f = sum(1 for x in fl if not x[2])
                print(f"  {planet} {n} round {depth + 1}: {name}: {f} failed", file=sys.stderr)
                if best is None or f < best[0]:
                    best = (f, name, v)
            if fails is not None and best[0] >= fails:
                break
            fails, line = best[0], best[2]
            print(f"{planet} {n}: {best[1]}, {fails} of 18 fail")
            if fails == 0:
                break
        lines[rows[n][0]] = line
    if write:
        open(path, "w").write("\n".join(lines))
    if not keep:
        shutil.rmtree(assets, ignore_errors=True)


def main():
    argv = sys.argv[1:]
    if "--mend" in argv:
        k = argv.index("--mend")
        values = {argv[i + 1] for i, a in enumerate(argv[:-1]) if a in ("--jobs", "--keep")}
        planet = argv[k + 1]
        levels = [int(a) for i, a in enumerate(argv) if i > k + 1 and a.isdigit() and a not in values]
        jobs = int(argv[argv.index("--jobs") + 1]) if "--jobs" in argv else 8
        keep = argv[argv.index("--keep") + 1] if "--keep" in argv else None
        mend(planet, levels, jobs, keep, "--write" in argv)
        return 0
    jobs, keep = 8, None
    if "--jobs" in argv:
        jobs = int(argv[argv.index("--jobs") + 1])
    if "--keep" in argv:
        keep = argv[argv.index("--keep") + 1]
    skip = {argv[i + 1] for i, a in enumerate(argv) if a in ("--jobs", "--keep")}
    planets = [a for a in argv if not a.startswith("--") and a not in skip]
    if not planets or any(p not in PLANETS for p in planets):
        print(__doc__)
        return 2
    for p in planets:
        tune(p, "--write" in argv, jobs, keep)
    return 0


if __name__ == "__main__":
    sys.exit(main())
