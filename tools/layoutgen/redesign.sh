#!/bin/sh
# Designs every level row that the level design leaves open, from scratch: the layout files keep
# their fixed rows (the levels on each file's "# fixed" line) and lose the others, the caves are
# baked with the fixed rows only, layoutgen proposes the other rows from them, and the caves are
# baked again with every row. Run from the repository root after building (build/layoutgen,
# build/cavebake); then run the level check (make test). SEED changes every proposal.
set -e
PLANETS=${PLANETS:-"wind water light dark"}
for p in $PLANETS; do
    python3 - "$p" <<'PY'
import os, sys
sys.path.insert(0, os.path.join("tools", "bake"))
from make_bake_list import fixed_rows
path = os.path.join("assets", "layouts", sys.argv[1] + ".txt")
keep = {str(n) for n in fixed_rows(sys.argv[1])}
lines = open(path).read().splitlines()
out = [l for l in lines if not l.strip() or l.lstrip()[0] in "#s" or l.split("|")[0].strip() in keep]
open(path, "w").write("\n".join(out) + "\n")
PY
done
python3 tools/bake/make_bake_list.py
build/cavebake tools/bake/caves.json > /dev/null
# Wind level 1 keeps the scene's places: the scene row is designed first, around level 1's lists.
case " $PLANETS " in *" wind "*) build/layoutgen wind scene --write --seed "${SEED:-1}" > /dev/null ;; esac
for p in $PLANETS; do build/layoutgen "$p" missing --write --seed "${SEED:-1}" > /dev/null; done
python3 tools/bake/make_bake_list.py
build/cavebake tools/bake/caves.json
