#!/usr/bin/env bash
# The level tools through the real command line: generate (same seed, same
# files; any number of jobs), its check, prove with its exit codes, the
# sheet, calibrate --fix, and bad usage.
set -euo pipefail
bin=$1
src=$2
source "$(dirname "$0")/common.bash"

settings="$work/generator.toml"
printf '[levels]\nfrom = 31\nto = 34\nseed = 5\nredrawn = []\n' >"$settings"
"$bin" levels generate --settings "$settings" --out "$work/a" --seeds 5 --jobs 3 >"$work/gen.txt" ||
  fail "generate: $(cat "$work/gen.txt")"
"$bin" levels generate --settings "$settings" --out "$work/b" --seeds 5 --jobs 1 >/dev/null
for n in 31 32 33 34; do
  cmp -s "$work/a/$n" "$work/b/$n" || fail "level $n differs between two runs of one seed"
done
[ "$(ls "$work/a" | wc -l)" -eq 4 ] || fail "generate wrote: $(ls "$work/a")"

# The check says whether grids or calibrated headers differ.
out=$("$bin" levels generate --settings "$settings" --check "$work/a" --seeds 5)
grep -q "grids 4 of 4 as generated; headers 4 of 4 as calibrated now" <<<"$out" ||
  fail "check of its own output: $out"
sed -i '2s/.*/7/' "$work/b/32"                         # a header value
cell=$(sed -n '8s/^\(..\).*/\1/p' "$work/b/33")          # a grid cell, made another
if [ "$cell" = 15 ]; then new=14; else new=15; fi
sed -i "8s/^../$new/" "$work/b/33"
if out=$("$bin" levels generate --settings "$settings" --check "$work/b" --seeds 5); then
  fail "check passed changed files"
fi
grep -q "/32: calibrated header differs: limit 7" <<<"$out" || fail "no header line: $out"
grep -q "/33: grid differs" <<<"$out" || fail "no grid line: $out"
if out=$("$bin" levels generate --settings "$settings" --check "$work/b" --no-calibrate); then
  fail "grid check passed a changed grid"
fi
grep -q "grids 3 of 4 as generated; headers not recalibrated" <<<"$out" ||
  fail "grid check: $out"

# Prove: a table, the same with any number of jobs; a level that cannot be
# won within its limit fails it.
"$bin" levels prove "$work/a" --jobs 1 >"$work/p1.txt" || fail "prove: $(cat "$work/p1.txt")"
"$bin" levels prove "$work/a" --jobs 4 >"$work/p4.txt"
diff <(grep -v "^simulated" "$work/p1.txt") <(grep -v "^simulated" "$work/p4.txt") ||
  fail "prove depends on its number of jobs"
grep -q "never won within the limit: none" "$work/p1.txt" || fail "prove: $(cat "$work/p1.txt")"
grep -q "Timeout: 0" "$work/p1.txt" || fail "prove timed out: $(cat "$work/p1.txt")"
sed -i '2s/.*/1/' "$work/b/31"
if "$bin" levels prove "$work/b" --from 31 --to 31 --seeds 2 >"$work/p.txt"; then
  fail "a level with one return was proven"
fi
grep -q "never won within the limit: 1 (31)" "$work/p.txt" || fail "prove: $(cat "$work/p.txt")"

# Any seeds, each mixed with the level: a list, its count in the summary,
# and the shares of two and three stars per band.
"$bin" levels prove "$work/a" --seeds 7,9,1001-1002 --jobs 2 >"$work/list.txt" ||
  fail "prove with a list: $(cat "$work/list.txt")"
grep -q "seeds 7,9,1001-1002 (4 each, mixed with the level), 16 runs" "$work/list.txt" ||
  fail "prove with a list: $(cat "$work/list.txt")"
grep -Eq "^ +1-50 +4 .*% +[0-9]+% +[0-9]+%" "$work/list.txt" || fail "no star shares: $(cat "$work/list.txt")"
for bad in 0 1-x 5-3 3,3; do
  if "$bin" levels prove "$work/a" --seeds "$bad" 2>"$work/err"; then fail "--seeds $bad taken"; fi
  grep -q -- "--seeds: " "$work/err" || fail "--seeds $bad: $(cat "$work/err")"
done
# A run out of time is a Timeout, with the bricks and returns it left, and
# the level is not accepted.
if "$bin" levels prove "$work/a" --from 32 --to 32 --seeds 1 --max-seconds 3 >"$work/t.txt"; then
  fail "a level that timed out was accepted"
fi
grep -Eq "level 32 seed 1: [0-9]+ bricks? and [0-9]+ returns? left after 3 simulated s" "$work/t.txt" ||
  fail "Timeout line: $(cat "$work/t.txt")"
grep -Eq "level 32: 1 of 1 runs Timeout, [0-9]+ bricks left" "$work/t.txt" || fail "Timeout verdict: $(cat "$work/t.txt")"

# The sheet: one thumbnail per level, captions and all.
"$bin" levels sheet "$work/a" --out "$work/sheet.png" >/dev/null || fail "sheet"
[ "$(identify -format '%w' "$work/sheet.png")" -eq $((2 * 16 + 4 * 282 - 12)) ] ||
  fail "sheet size $(identify -format '%wx%h' "$work/sheet.png")"
"$bin" levels sheet "$src/Levels" --from 45 --to 60 --per-band --out "$work/band.png" >/dev/null ||
  fail "sheet per band"
[ -s "$work/band-1-50.png" ] && [ -s "$work/band-51-100.png" ] || fail "pages: $(ls "$work")"

# Hand-made levels: --fix keeps a limit that holds and sets the stars by
# the rules (here over stars that every win reaches).
mkdir "$work/hand"
{ echo 3; echo 60; echo 100; echo 200; echo 300; sed -n '6,$p' "$src/Levels/3"; } >"$work/hand/3"
"$bin" levels calibrate "$work/hand" --seeds 5 --fix >"$work/fix.txt" || fail "$(cat "$work/fix.txt")"
grep -Eq "wins 5: 2 stars [0-9]+ %, 3 stars [0-9]+ %, catching all [0-9]+ %" "$work/fix.txt" ||
  fail "calibrate --fix: $(cat "$work/fix.txt")"
[ "$(sed -n 5p "$work/hand/3")" -ge 880 ] || fail "three stars not two pickups over two"
[ "$(sed -n 2p "$work/hand/3")" = 60 ] || fail "calibrate --fix changed a limit that holds"
[ "$(sed -n 3p "$work/hand/3")" = 480 ] || fail "star 1 is not the bricks' points"

# A level is only accepted on seeds its calibration did not see.
if "$bin" levels generate --settings "$settings" --out "$work/c" --seeds 1000-1001 2>"$work/err"; then
  fail "generate calibrated on a validation seed"
fi
grep -q "share seeds with the validation seeds 1001-1005" "$work/err" || fail "$(cat "$work/err")"
[ ! -e "$work/c" ] || fail "a refused generate made its folder"

# Bad usage and a bad task for a worker.
if "$bin" levels generate --settings "$settings" 2>"$work/err"; then fail "generate without --out"; fi
grep -q -- "--out" "$work/err" || fail "no word of --out: $(cat "$work/err")"
if "$bin" levels prove "$work/nowhere" 2>"$work/err"; then fail "prove of a missing folder"; fi
grep -q "not a folder" "$work/err" || fail "$(cat "$work/err")"
if echo "x y" | "$bin" levels worker --levels-dir "$work/a" >"$work/w.txt"; then
  fail "worker took a bad task"
fi
grep -q '"error":"not a task: x y"' "$work/w.txt" || fail "worker: $(cat "$work/w.txt")"
echo "level generator: all checks passed"
