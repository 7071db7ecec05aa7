#!/usr/bin/env python3
"""Writes tools/bake/caves.json, the bake list of the game's cave templates.

Every position that a level uses must be open in its cave, with room around
it, and all of a level's positions must lie in one cave. The positions come
from the level layouts (assets/layouts/<planet>.txt); a shared cave turned by
a level gets that level's positions turned back into the cave's own frame.

Add a cave by adding a line to CAVES; run this script, then
`build/cavebake tools/bake/caves.json`.
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# name: seed file, generator width, height, fill percent, world units per cell
# Each cave's generated area must hold its levels' places with their radius and a cell to
# spare; the seed, size and fill then give each cave its own shape.
CAVES = {
    "Vulcan1_Cave": ("seed1.txt", 88, 76, 47, 4.0),
    "Vulcan2_Cave": ("seed2.txt", 88, 80, 47, 4.0),
    "Vulcan3_Cave": ("seed3.txt", 84, 68, 48, 4.0),
    "Vulcan4_Cave": ("seed4.txt", 84, 68, 48, 4.0),
    "Vulcan5_Cave": ("seed5.txt", 86, 70, 47, 4.0),
    "V_1": ("seed6.txt", 80, 64, 51, 4.0),
    "V_2": ("seed7.txt", 72, 66, 51, 4.0),
    "V_3": ("seed0.txt", 88, 76, 51, 3.5),
    "V_4": ("seed2.txt", 74, 64, 51, 4.0),
    "V_5": ("seed3.txt", 72, 66, 51, 4.0),
}

# Clearance radius (world units) by the kind of position.
# Each is above the room its object needs, so that the level check passes with a margin, and
# at least TRAVEL, so that the ship with the ball can come to every place.
RADIUS = {"start": 10, "ball": 7, "coin": 7, "enemy": 7, "respawn": 7, "goal": 9,
          "goal list": 9, "heal list": 7, "coin list": 7}

# Room the ship needs along the way with the ball on its spring (the level check asks 6).
TRAVEL = 6.5

PLANETS = ["vulcan", "wind", "water", "light", "dark"]


def positions(field):
    return [tuple(float(v) for v in p.split(",")) for p in field.split()]


def layout_rows(planet):
    path = os.path.join(ROOT, "assets", "layouts", planet + ".txt")
    if not os.path.exists(path):
        return
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            f_ = [x.strip() for x in line.split("|")]
            kinds = [("start", f_[3]), ("ball", f_[4]), ("coin", f_[5]), ("enemy", f_[6]),
                     ("respawn", f_[7]), ("goal", f_[8]), ("goal list", f_[9]),
                     ("heal list", f_[10]), ("coin list", f_[11])]
            yield int(f_[0]), f_[1], float(f_[2]), kinds


def main():
    templates = []
    for name, (seed, w, h, fill, cell) in CAVES.items():
        points = {}
        for planet in PLANETS:
            for level, template, turn, kinds in layout_rows(planet):
                if template != name:
                    continue
                # World positions are absolute; the cave is turned about its own origin.
                a = math.radians(-turn)
                for kind, field in kinds:
                    for x, y in positions(field):
                        tx = round(x * math.cos(a) - y * math.sin(a), 3)
                        ty = round(x * math.sin(a) + y * math.cos(a), 3)
                        key = (tx, ty)
                        points[key] = max(points.get(key, 0), RADIUS[kind])
        templates.append({
            "name": name, "seedFile": seed, "width": w, "height": h, "fill": fill, "cellSize": cell,
            "points": [{"x": x, "y": y, "radius": r} for (x, y), r in sorted(points.items())],
        })
    out = os.path.join(ROOT, "tools", "bake", "caves.json")
    with open(out, "w") as f:
        json.dump({"travelRadius": TRAVEL, "templates": templates}, f, indent=1)
        f.write("\n")
    print("wrote", out, "with", len(templates), "caves")


if __name__ == "__main__":
    sys.exit(main())
