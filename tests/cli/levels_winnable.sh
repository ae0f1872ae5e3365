#!/usr/bin/env bash
# Every shipped level can be won: the bot wins each one with at least one of
# the seeds 1 to 5, and the win is saved.
set -euo pipefail
bin=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
levels=$(ls "$src/Levels" | grep -E '^[0-9]+$' | sort -n)
failed=0
for n in $levels; do
  won=""
  for seed in 1 2 3 4 5; do
    dir="$work/$n-$seed"
    line=$("$bin" --headless --autoplay --level "$n" --seed "$seed" --data-dir "$dir")
    if printf '%s' "$line" | grep -q '"result":"Won"'; then
      state=$("$bin" store get "$n" --data-dir "$dir")
      [ "$state" -ge 1 ] || { echo "level $n won but saved as $state"; failed=1; }
      won=$seed
      break
    fi
  done
  if [ -n "$won" ]; then echo "level $n: won with seed $won"; else echo "level $n: lost with seeds 1-5"; failed=1; fi
done
exit $failed
