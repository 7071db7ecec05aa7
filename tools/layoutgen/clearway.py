#!/usr/bin/env python3
"""Keeps Light's hazards out of the way: finds the shortest flight between a level's key places
(start, ball, ball respawns, goal list) and names every enemy whose reach lies across it; with
--write it moves those enemies, and only those, to the nearest place beside the way.

    python3 tools/layoutgen/clearway.py LEVEL... [--write] [--flown FILE] [--laser-margin M]

--flown adds a flight as it was flown (one "x y" of the ship a line, e.g. from the runner's
dumps with the autopilot on): a pilot takes its own line through a wide room, and a gamma ray
on that line is moved as one on the shortest way would be. --laser-margin widens what a laser
keeps clear (1 by default; the gamma rays' 5 makes any laser near a narrow passage move).

A gamma ray (enemies 0, 2, 4) drains 5 health every physics step through its 5 x 34 beam, a
turning laser (1, 3, 5) sweeps a circle of 15: across the only passage either ends the level in
a game over, for a player as for the autopilot. The enemies still guard the way: a moved one
stands as near its old place as the rule allows, with room around it (the level check asks
6.5 of the real walls; this works on the cave's cells, so it asks more), inside Light's bounds
for the shared caves, apart from the other places and away from the start. The other rows and
fields are left as they are, byte for byte. Run the level check afterwards (make test).
"""
import heapq
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
LAYOUT = os.path.join(ROOT, "assets", "layouts", "light.txt")
STEP = 2.0  # the grid of the way, in world units
BOUNDS = (-108, 118, -105, 95)  # Light levels 6-30
TRAVEL = 4.0  # room the ship with its ball needs along the way, on the cells
MARGIN = 5.0  # the ship's half length and some slack, around a gamma ray's beam
# A laser bar turns at 10 degrees a second and takes 1 a step: the ship slips by behind it, so
# only its circle itself (and a little) is kept off, not the gamma ray's margin.
LASER_MARGIN = 1.0
ROOM = 8.0  # room around a moved enemy, on the cells
APART = 10.0  # from every other place of the row
FROM_START = 30.0


def pts(field):
    return [tuple(float(v) for v in p.split(",")) for p in field.split() if p not in ("-", "hidden")]


class Cave:
    def __init__(self, template, turn):
        t = json.load(open(os.path.join(ROOT, "assets", "caves", template + ".json")))
        w, h, cell, cols = t["width"], t["height"], t["cellSize"], t["columns"]
        self.half = int(math.hypot(w * cell / 2, h * cell / 2)) // 2 * 2
        self.n = int(2 * self.half / STEP) + 1
        a = math.radians(-turn)
        n = self.n
        self.open = [False] * (n * n)
        for j in range(n):
            wy = -self.half + j * STEP
            for i in range(n):
                wx = -self.half + i * STEP
                x = wx * math.cos(a) - wy * math.sin(a)
                y = wx * math.sin(a) + wy * math.cos(a)
                ci = math.floor((x + w * cell / 2) / cell)
                cj = math.floor((y + h * cell / 2) / cell)
                self.open[j * n + i] = 0 <= ci < w and 0 <= cj < h and cols[ci][cj] != "1"
        # Distance to the nearest wall sample (chamfer), in world units.
        inf = float("inf")
        self.clear = [0.0 if not o else inf for o in self.open]
        q = [(0.0, k) for k in range(n * n) if not self.open[k]]
        heapq.heapify(q)
        while q:
            d, k = heapq.heappop(q)
            if d > self.clear[k]:
                continue
            for nk, c in self.neighbours(k):
                nd = d + c
                if nd < self.clear[nk]:
                    self.clear[nk] = nd
                    heapq.heappush(q, (nd, nk))

    def neighbours(self, k):
        n = self.n
        i, j = k % n, k // n
        for dj in (-1, 0, 1):
            for di in (-1, 0, 1):
                if (di or dj) and 0 <= i + di < n and 0 <= j + dj < n:
                    yield (j + dj) * n + i + di, STEP * (1.4142 if di and dj else 1.0)

    def at(self, k):
        return (-self.half + (k % self.n) * STEP, -self.half + (k // self.n) * STEP)

    def index(self, p):
        i = round((p[0] + self.half) / STEP)
        j = round((p[1] + self.half) / STEP)
        return j * self.n + i

    def nearest_travel(self, p, travel):
        best, bk = float("inf"), None
        k0 = self.index(p)
        n = self.n
        for dj in range(-6, 7):
            for di in range(-6, 7):
                k = k0 + dj * n + di
                if 0 <= k < n * n and self.clear[k] >= travel:
                    d = math.hypot(di, dj)
                    if d < best:
                        best, bk = d, k
        return bk

    def flight(self, source, travel, blocked=frozenset()):
        """Dijkstra from a place through room for the ship, preferring the middle of passages."""
        dist = {source: 0.0}
        back = {}
        q = [(0.0, source)]
        while q:
            d, k = heapq.heappop(q)
            if d > dist[k]:
                continue
            for nk, c in self.neighbours(k):
                if self.clear[nk] < travel or nk in blocked:
                    continue
                nd = d + c * (1 + 6 / self.clear[nk])
                if nd < dist.get(nk, float("inf")):
                    dist[nk] = nd
                    back[nk] = k
                    heapq.heappush(q, (nd, nk))
        return dist, back


def reach(kind, enemy, p, margin):
    dx, dy = p[0] - enemy[0], p[1] - enemy[1]
    if kind == "gamma":
        return abs(dx) <= 2.5 + margin and abs(dy) <= 17 + margin
    return math.hypot(dx, dy) <= 15 + min(margin, LASER_MARGIN)


def kind_of(i):
    return "gamma" if i % 2 == 0 else "laser"


def footprint(cave, travel, hazards):
    """The cells the ship keeps off: every hazard's reach and the margin around it."""
    out = set()
    for i, e in hazards:
        r = 17 + MARGIN if kind_of(i) == "gamma" else 15 + LASER_MARGIN
        c = cave.index(e)
        span = int(r / STEP) + 1
        for dj in range(-span, span + 1):
            for di in range(-span, span + 1):
                k = c + dj * cave.n + di
                if 0 <= k < cave.n * cave.n and cave.clear[k] >= travel and reach(kind_of(i), e, cave.at(k), MARGIN):
                    out.add(k)
    return frozenset(out)


def flights(cave, f, hazards, travel):
    """The cells of the shortest flights around the hazards (start to ball, ball and respawns
    to every goal entry) and how many of those flights cannot be flown."""
    start, ball = pts(f[3])[0], pts(f[4])[0]
    respawns, goals = pts(f[7]), pts(f[9])
    blocked = footprint(cave, travel, hazards)
    cells, misses = set(), 0
    for src, targets in [(start, [ball]), (ball, goals)] + [(r, goals) for r in respawns]:
        s = cave.nearest_travel(src, travel)
        if s is None:
            misses += len(targets)
            continue
        dist, back = cave.flight(s, travel, blocked)
        for t in targets:
            k = cave.nearest_travel(t, travel)
            if k is None or k not in dist:
                misses += 1
                continue
            while k != s:
                cells.add(k)
                k = back[k]
            cells.add(s)
    return [cave.at(k) for k in cells], misses


def way(cave, f, hazards=(), travels=(TRAVEL, 3.0, 2.0)):
    """The flight cells around the hazards at the most room that flies them all, or None."""
    for travel in travels:
        cells, misses = flights(cave, f, hazards, travel)
        if not misses:
            return cells, travel
    return None, None


def check(level, rows, write):
    idx = next(i for i, r in enumerate(rows) if r[1] and r[1][0] == str(level))
    f = rows[idx][1]
    cave = Cave(f[1], float(f[2]))
    path, travel = way(cave, f)
    if path is None:
        print(f"light {level}: no flight between the key places")
        return False
    path = path + FLOWN
    enemies = pts(f[6])
    # Which hazards close the way: while the key places cannot all be flown around the hazards,
    # the one whose absence opens the most of the way goes (each flight counts).
    # A gamma ray drains 300 health a second: none on the shortest way, as a pilot flies it
    # straight; a laser only where it closes the way.
    blocking = [i for i, e in enumerate(enemies)
                if kind_of(i) == "gamma" and any(reach("gamma", e, p, MARGIN) for p in path)]
    standing = [i for i in range(len(enemies)) if i not in blocking]
    while way(cave, f, [(i, enemies[i]) for i in standing], (travel,))[0] is None:
        def opened(i):
            rest = [(j, enemies[j]) for j in standing if j != i]
            return -flights(cave, f, rest, travel)[1], -i
        worst = max(standing, key=opened)
        standing.remove(worst)
        blocking.append(worst)
    print(f"light {level}: across the way: "
          + (", ".join(f"{kind_of(i)} {i} at {enemies[i][0]:g},{enemies[i][1]:g}" for i in blocking) or "nothing"))
    if not blocking or not write:
        return not blocking
    path, _ = way(cave, f, [(i, enemies[i]) for i in standing], (travel,))
    path = path + FLOWN
    others = [p for k in (3, 4, 5, 7, 9, 10, 11) for p in pts(f[k])]
    start = pts(f[3])[0]
    reached, _ = cave.flight(cave.nearest_travel(start, travel), travel)
    placed = [e for i, e in enumerate(enemies) if i not in blocking]
    moved = list(enemies)
    for i in blocking:
        old = enemies[i]
        best = None
        for k in reached:
            p = cave.at(k)
            p = (round(p[0]), round(p[1]))
            if not (BOUNDS[0] <= p[0] <= BOUNDS[1] and BOUNDS[2] <= p[1] <= BOUNDS[3]):
                continue
            if cave.clear[k] < ROOM or math.hypot(p[0] - start[0], p[1] - start[1]) < FROM_START:
                continue
            if any(math.hypot(p[0] - q[0], p[1] - q[1]) < APART for q in others + placed):
                continue
            d = math.hypot(p[0] - old[0], p[1] - old[1])
            if best and d >= best[0]:
                continue
            if any(reach(kind_of(i), p, c, MARGIN) for c in path):
                continue
            best = (d, p)
        if not best:
            print(f"  no place beside the way for {kind_of(i)} {i}")
            return False
        moved[i] = best[1]
        placed.append(best[1])
        print(f"  {kind_of(i)} {i}: {old[0]:g},{old[1]:g} -> {best[1][0]:g},{best[1][1]:g}")
    # Only the enemy field changes; the rest of the line stays as it was written.
    line = rows[idx][0]
    parts = line.split("|")
    parts[6] = " " + " ".join(f"{x:g},{y:g}" for x, y in moved) + " "
    rows[idx] = ("|".join(parts), [x.strip() for x in parts])
    return True


FLOWN = []


def main():
    argv = sys.argv[1:]
    if "--flown" in argv:
        k = argv.index("--flown")
        FLOWN.extend(tuple(float(v) for v in line.split()) for line in open(argv[k + 1]) if line.strip())
        del argv[k:k + 2]
    if "--laser-margin" in argv:
        k = argv.index("--laser-margin")
        global LASER_MARGIN
        LASER_MARGIN = float(argv[k + 1])
        del argv[k:k + 2]
    args = [a for a in argv if not a.startswith("--")]
    write = "--write" in sys.argv
    if not args:
        print(__doc__)
        return 2
    lines = open(LAYOUT).read().split("\n")
    rows = []
    for line in lines:
        t = line.strip()
        rows.append((line, [x.strip() for x in line.split("|")] if t and t[0].isdigit() else None))
    ok = all([check(int(a), rows, write) for a in args])
    if write:
        open(LAYOUT, "w").write("\n".join(r[0] for r in rows))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
