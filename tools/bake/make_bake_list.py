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
    # Wind: own caves span x -220..170, y -160..148; shared ones are turned, so they hold a
    # disc of the levels' reach (about 146 units from the centre).
    "Wind1_Cave": ("seed4.txt", 96, 72, 47, 5.0),
    "Wind2_Cave": ("seed5.txt", 96, 72, 47, 5.0),
    "Wind3_Cave": ("seed6.txt", 96, 72, 48, 5.0),
    "Wind4_Cave": ("seed7.txt", 96, 72, 47, 5.0),
    "Wind5_Cave": ("seed0.txt", 96, 72, 48, 5.0),
    "W_1": ("seed1.txt", 84, 84, 50, 4.0),
    "W_2": ("seed2.txt", 84, 84, 50, 4.0),
    "W_3": ("seed3.txt", 84, 84, 51, 4.0),
    "W_4": ("seed4.txt", 84, 84, 50, 4.0),
    "W_5": ("seed5.txt", 84, 84, 51, 4.0),
    # Water: own caves x -195..160, y -115..125; shared ones within about 145 of the centre.
    "Water1_Cave": ("seed6.txt", 88, 60, 47, 5.0),
    "Water2_Cave": ("seed7.txt", 88, 60, 47, 5.0),
    "Water3_Cave": ("seed0.txt", 88, 60, 48, 5.0),
    "Water4_Cave": ("seed1.txt", 88, 60, 47, 5.0),
    "Water5_Cave": ("seed2.txt", 88, 60, 48, 5.0),
    "WT_1": ("seed3.txt", 84, 84, 50, 4.0),
    "WT_2": ("seed4.txt", 84, 84, 51, 4.0),
    "WT_3": ("seed5.txt", 84, 84, 50, 4.0),
    "WT_4": ("seed6.txt", 84, 84, 51, 4.0),
    "WT_5": ("seed7.txt", 84, 84, 50, 4.0),
    # Light: own caves x -160..172, y -180..195 (an enemy at 35,195); shared ones within
    # about 158 of the centre.
    "Light1_Cave": ("seed7.txt", 80, 88, 47, 5.0),
    "Light2_Cave": ("seed0.txt", 80, 88, 47, 5.0),
    "Light3_Cave": ("seed1.txt", 80, 88, 48, 5.0),
    "Light4_Cave": ("seed2.txt", 80, 88, 47, 5.0),
    "Light5_Cave": ("seed3.txt", 80, 88, 48, 5.0),
    "L_1": ("seed4.txt", 90, 90, 50, 4.0),
    "L_2": ("seed5.txt", 90, 90, 51, 4.0),
    "L_3": ("seed6.txt", 90, 90, 50, 4.0),
    "L_4": ("seed7.txt", 90, 90, 51, 4.0),
    "L_5": ("seed0.txt", 90, 90, 50, 4.0),
    # Dark: own caves x -195..165, y -195..190; shared ones reach x -160 (the far-left
    # enemies), about 191 from the centre.
    "Dark1_Cave": ("seed2.txt", 88, 88, 47, 5.0),
    "Dark2_Cave": ("seed3.txt", 88, 88, 47, 5.0),
    "Dark3_Cave": ("seed4.txt", 88, 88, 48, 5.0),
    "Dark4_Cave": ("seed5.txt", 88, 88, 47, 5.0),
    "Dark5_Cave": ("seed6.txt", 88, 88, 48, 5.0),
    "D_1": ("seed7.txt", 86, 86, 50, 5.0),
    "D_2": ("seed0.txt", 86, 86, 51, 5.0),
    "D_3": ("seed1.txt", 86, 86, 50, 5.0),
    "D_4": ("seed2.txt", 86, 86, 51, 5.0),
    "D_5": ("seed3.txt", 86, 86, 50, 5.0),
}

# Clearance radius (world units) by the kind of position.
# Each is above the room its object needs, so that the level check passes with a margin, and
# at least TRAVEL, so that the ship with the ball can come to every place.
RADIUS = {"start": 10, "ball": 7, "coin": 7, "enemy": 7, "respawn": 7, "goal": 9,
          "goal list": 9, "heal list": 7, "coin list": 7, "shield list": 7}

# Room the ship needs along the way with the ball on its spring (the level check asks 6).
TRAVEL = 6.5

PLANETS = ["vulcan", "wind", "water", "light", "dark"]


def positions(field):
    """Positions of a field; "-" entries (not placed) and the word "hidden" carry none."""
    return [tuple(float(v) for v in p.split(",")) for p in field.split()
            if p not in ("-", "\u2013", "hidden")]


def is_dash(field):
    return field in ("-", "\u2013")


def fixed_rows(planet, path=None):
    """The levels the planet keeps exactly as laid out: its layout file's "# fixed" line, a list
    of level numbers and ranges ("1 2 4", "1-30"). A file without one fixes none; a bad word in
    it stops with the file and line."""
    path = path or os.path.join(ROOT, "assets", "layouts", planet + ".txt")
    out = set()
    with open(path) as f:
        for number, line in enumerate(f, 1):
            words = line.split()
            if words[:2] != ["#", "fixed"]:
                continue
            for w in words[2:]:
                a, _, b = w.partition("-")
                if not (a.isdigit() and (not b or b.isdigit())) or not 1 <= int(a) <= int(b or a) <= 30:
                    sys.exit(f"{path}:{number}: '{w}' is not a level 1 to 30 or a range of them")
                out.update(range(int(a), int(b or a) + 1))
    return out


def layout_rows(planet):
    """(level, template, turn, [(kind, field)]) per level row, with every object that the level
    leaves where the scene put it at the scene row's place, and the scene's extra enemies after
    the placed ones: where everything stands once the level has loaded (as resolvedLayout)."""
    path = os.path.join(ROOT, "assets", "layouts", planet + ".txt")
    if not os.path.exists(path):
        return
    rows, scene = [], None
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            f_ = [x.strip() for x in line.split("|")]
            if f_[0] == "scene":
                scene = f_
            else:
                rows.append(f_)
    for f_ in rows:
        fields = list(f_)
        if scene:
            for i in (3, 4, 5, 7, 8):
                if is_dash(fields[i]):
                    fields[i] = scene[i]
            placed = fields[6].split() if not is_dash(fields[6]) else []
            entries = [w for w in placed if w != "hidden"]
            own = scene[6].split()
            entries += ["-"] * (len(own) - len(entries))
            fields[6] = " ".join(own[i] if is_dash(w) else w for i, w in enumerate(entries))
        kinds = [("start", fields[3]), ("ball", fields[4]), ("coin", fields[5]), ("enemy", fields[6]),
                 ("respawn", fields[7]), ("goal", fields[8]), ("goal list", fields[9]),
                 ("heal list", fields[10]), ("coin list", fields[11])]
        if len(fields) > 12:
            kinds.append(("shield list", fields[12]))
        yield int(fields[0]), fields[1], float(fields[2]), kinds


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
