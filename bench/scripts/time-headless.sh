#!/bin/sh
# Times `tether --headless` over a script, best of N runs (default 10), in milliseconds.
# usage: bench/scripts/time-headless.sh BUILD/tether SCRIPT [N]
bin=$1 script=$2 n=${3:-10}
store=$(mktemp -d)
best=""
i=0
while [ $i -lt $n ]; do
  t0=$(date +%s%N)
  "$bin" --headless --script "$script" --store "$store/s.db" >/dev/null || { echo "run failed" >&2; exit 1; }
  t1=$(date +%s%N)
  ms=$(( (t1 - t0) / 1000000 ))
  if [ -z "$best" ] || [ $ms -lt $best ]; then best=$ms; fi
  i=$((i + 1))
done
rm -rf "$store"
echo "$script: best of $n runs: $best ms"
