#!/usr/bin/env bash
# The shipped levels as they must stay: every file passes check-levels (no
# walled-in brick, no grid twice), the generated ones are exactly the grids
# the generator makes from scenes/level_generator.toml (their headers are
# the bot's measurements: checked here by the prover's verdict, not
# recalibrated), and the shipped levels hold on the validation seeds of
# scenes/level_generator.toml, which no calibration plays: at least 4 wins
# in 5 for every level, no Timeout, no grind.
set -euo pipefail
bin=$1
src=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

"$bin" check-levels "$src/Levels" || fail "check-levels"
"$bin" levels generate --check "$src/Levels" --no-calibrate \
  --settings "$src/scenes/level_generator.toml" ||
  fail "the shipped generated levels are not what the generator makes (see above); after a change of the generator or its settings run: levels generate --out Levels"
"$bin" levels prove "$src/Levels" --settings "$src/scenes/level_generator.toml" |
  tail -n 40 || fail "a level does not hold on the validation seeds (see above); after a change of the bot or the game run: levels generate --out Levels (and levels calibrate --from 1 --to 30 --fix for the hand-made ones)"
echo "shipped levels: all checks passed"
