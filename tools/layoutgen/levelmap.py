#!/usr/bin/env python3
"""Draws one level as its player meets it: the cave turned as the level turns it, with the
level's places on top, to judge a layout by eye.

    python3 tools/layoutgen/levelmap.py PLANET LEVEL OUT.png [--scale 2]

Colours: start green, ball and ball respawns white, goal and goal list blue (the on-load goal
larger), enemies red (hidden ones dark red), heal list pink, coin spawn and coin list yellow,
shield list cyan. Objects that the level leaves where the scene put them are drawn there.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "bake"))
from make_bake_list import layout_rows, positions  # noqa: E402
from preview import write_png  # noqa: E402

COLOURS = {"start": (40, 200, 60), "ball": (255, 255, 255), "respawn": (200, 200, 200),
           "goal": (40, 90, 255), "goal list": (90, 140, 255), "enemy": (230, 40, 30),
           "heal list": (255, 120, 170), "coin": (255, 210, 0), "coin list": (230, 190, 40),
           "shield list": (0, 230, 230)}
SIZE = {"goal": 6, "start": 5, "goal list": 4}


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 1
    planet, level, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    scale = float(sys.argv[sys.argv.index("--scale") + 1]) if "--scale" in sys.argv else 2.0
    row = next((r for r in layout_rows(planet) if r[0] == level), None)
    if not row:
        print("no row for", planet, level)
        return 1
    _, template, turn, kinds = row
    t = json.load(open(os.path.join(ROOT, "assets", "caves", template + ".json")))
    w, h, cell, cols = t["width"], t["height"], t["cellSize"], t["columns"]
    reach = math.hypot(w * cell / 2, h * cell / 2)
    half = int(reach)
    W = H = int(2 * half / scale)
    a = math.radians(-turn)
    img = [[0] * (W * 3) for _ in range(H)]
    for py in range(H):
        wy = half - py * scale
        row_ = img[py]
        for px in range(W):
            wx = -half + px * scale
            x = wx * math.cos(a) - wy * math.sin(a)
            y = wx * math.sin(a) + wy * math.cos(a)
            i = math.floor((x + w * cell / 2) / cell)
            j = math.floor((y + h * cell / 2) / cell)
            wall = not (0 <= i < w and 0 <= j < h) or cols[i][j] == "1"
            row_[px * 3:px * 3 + 3] = (60, 30, 70) if wall else (225, 215, 200)

    def dot(x, y, rgb, r):
        cx, cy = (x + half) / scale, (half - y) / scale
        for py in range(int(cy - r), int(cy + r) + 1):
            for px in range(int(cx - r), int(cx + r) + 1):
                if 0 <= px < W and 0 <= py < H and (px - cx) ** 2 + (py - cy) ** 2 <= r * r:
                    img[py][px * 3:px * 3 + 3] = rgb

    def shade(inside, rgb):
        for py in range(H):
            for px in range(W):
                if inside(-half + px * scale, half - py * scale):
                    c = img[py][px * 3:px * 3 + 3]
                    img[py][px * 3:px * 3 + 3] = [(a + b) // 2 for a, b in zip(c, rgb)]

    if planet == "light":
        for i, (x, y) in enumerate(positions(dict(kinds).get("enemy", ""))):
            if i % 2 == 0:
                shade(lambda wx, wy: abs(wx - x) <= 2.5 and abs(wy - y) <= 17, (255, 60, 0))
            else:
                shade(lambda wx, wy: abs(math.hypot(wx - x, wy - y) - 15) <= 0.8 * scale, (200, 0, 160))

    for kind, field in reversed(kinds):
        for x, y in positions(field):
            dot(x, y, COLOURS[kind], SIZE.get(kind, 3))
    write_png(out, W, H, img)
    print("wrote", out)


if __name__ == "__main__":
    sys.exit(main())
