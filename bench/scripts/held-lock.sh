#!/bin/sh
# Runs `TETHER --headless --script SCRIPT` on a scratch copy of a played store
# (every key the menu writes is there), with another program holding the
# store's write lock from before the start to the end of the run when HOLD is
# "hold". For farm-bench, as: farm-bench --vs 'sh bench/scripts/held-lock.sh OLD S hold' -- sh bench/scripts/held-lock.sh NEW S hold
# usage: bench/scripts/held-lock.sh TETHER SCRIPT [hold]
bin=$1 script=$2 hold=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'load Menu\nquit\n' | "$bin" --headless --store "$dir/s.db" >/dev/null 2>&1
if [ "$hold" = hold ]; then
  python3 -c '
import sqlite3, sys, time, os
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN IMMEDIATE")
open(sys.argv[2], "w").close()
time.sleep(600)
' "$dir/s.db" "$dir/locked" &
  holder=$!
  while [ ! -e "$dir/locked" ]; do sleep 0.01; done
fi
"$bin" --headless --store "$dir/s.db" --script "$script" >/dev/null 2>&1
status=$?
[ -n "$holder" ] && kill "$holder" 2>/dev/null
wait 2>/dev/null
exit 0 # a run whose saves were lost under the lock exits 3: the time is what is measured here
