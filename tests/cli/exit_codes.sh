#!/usr/bin/env bash
# One set of exit codes for every command (0 ok, 1 a failed run or check,
# 2 bad usage) and numbers read the same way in every option: each bad use
# below exits 2 with a message that names the option.
set -euo pipefail
bin=$1
source "$(dirname "$0")/common.bash"

# expect CODE WORDS -- ARGS...: the exit code, and WORDS in the message.
expect() {
  local code=$1 words=$2
  shift 3
  local got=0
  "$bin" "$@" >"$work/out" 2>"$work/err" || got=$?
  [ "$got" -eq "$code" ] || fail "$* exited $got, expected $code: $(cat "$work/err")"
  [ -z "$words" ] || grep -qF -- "$words" "$work/err" || fail "$*: no '$words' in: $(cat "$work/err")"
}

d=(--data-dir "$work/data")
expect 0 "" -- --help
expect 2 "--bogus" -- --bogus
expect 2 "--level" -- --level
expect 2 "extra" -- --headless --autoplay extra "${d[@]}"
# Numbers: decimal digits only, in every option.
for bad in 0x10 010x 1e1 " 5" 5. -3 "" abc 99999999999; do
  expect 2 "--level: '$bad'" -- --headless --autoplay --level "$bad" "${d[@]}"
done
for bad in 0x10 inf nan 1s -1 0; do
  expect 2 "--max-seconds: '$bad'" -- --headless --autoplay --max-seconds "$bad" "${d[@]}"
done
expect 2 "--levels: '0x2'" -- --headless --autoplay --levels 0x2 "${d[@]}"
expect 2 "--seed: '-1'" -- --headless --autoplay --seed -1 "${d[@]}"
expect 2 "--after: '0x1'" -- --screenshot "$work/x.png" --after 0x1 "${d[@]}"
expect 2 "fill takes" -- --headless --autoplay --ads fill=0x1 "${d[@]}"
expect 2 "--window: '540x'" -- --headless --autoplay --window 540x "${d[@]}"
expect 2 "--now: '2026-12-25'" -- --headless --autoplay --now 2026-12-25 "${d[@]}"
expect 2 "--now: '2026-02-30T10:00:00'" -- --headless --autoplay --now 2026-02-30T10:00:00 "${d[@]}"
# A wall clock the game cannot keep: before 1970 or from 9000 on.
for bad in 9999-12-31T23:59:59 9000-01-01T00:00:00 1969-12-31T12:00:00 0001-01-01T00:00:00; do
  TZ=UTC expect 2 "--now: '$bad' is outside the dates the game keeps (from 1970 to 9000)" -- \
    --headless --autoplay --now "$bad" "${d[@]}"
done
TZ=UTC expect 0 "" -- --headless --autoplay --max-seconds 1 --now 8999-12-31T23:00:00 "${d[@]}"
# Options that do not go together.
expect 2 "--headless needs" -- --headless "${d[@]}"
expect 2 "give one of them" -- --headless --autoplay --script "$work/s" "${d[@]}"
expect 2 "--seed: a replay takes it from its recording" -- --headless --replay "$work/r" --seed 3
expect 2 "--levels goes with --autoplay" -- --headless --script "$work/s" --levels 2 "${d[@]}"
expect 2 "--replay-anyway goes with --replay" -- --headless --autoplay --replay-anyway "${d[@]}"
expect 2 "--screenshot needs a window" -- --headless --autoplay --screenshot "$work/x.png" "${d[@]}"
# A recording that cannot be written: refused before anything is stored.
expect 2 "--record: cannot write" -- --headless --autoplay --level 3 --record "$work/no/such/dir/r" \
  --data-dir "$work/untouched"
[ ! -e "$work/untouched" ] || fail "a refused run made its data folder"
# The same values read in the decimal form.
"$bin" --headless --autoplay --level 1 --max-seconds 1.5 --seed 1 "${d[@]}" >/dev/null ||
  fail "decimal values refused"
# Every usage error in one form: the program's name, the message, one
# trailer naming the command whose help tells more.
usage() {
  local words=$1 trailer=$2
  shift 2
  expect 2 "brickbreaker: $words" -- "$@"
  [ "$(wc -l <"$work/err")" -eq 2 ] || fail "$*: not two lines: $(cat "$work/err")"
  [ "$(tail -n 1 "$work/err")" = "Try '$trailer --help' for more information." ] ||
    fail "$*: trailer: $(tail -n 1 "$work/err")"
}
usage "unknown option '--levle' (did you mean '--level'?)" brickbreaker --levle 3
usage "unknown option '--bogus'" brickbreaker --bogus
usage "unexpected argument 'extra'" brickbreaker --headless --autoplay extra "${d[@]}"
usage "unknown command 'stor' (did you mean 'store'?)" brickbreaker stor get CurrentLevel
usage "unknown command 'badverb' for 'store' (it takes dump, get, set or delete)" \
  "brickbreaker store" store badverb
usage "unknown command 'foo' for 'levels'" "brickbreaker levels" levels foo
usage "'store' needs a command: dump, get, set or delete" "brickbreaker store" store
usage "'store get' needs KEY" "brickbreaker store get" store get
usage "unknown option '--data-dri' (did you mean '--data-dir'?)" "brickbreaker store get" \
  store get CurrentLevel --data-dri "$work/data"
usage "option '--level' needs a value" brickbreaker --level
usage "--level: 'x' is not a level number (1 or more)" brickbreaker --level x
usage "--renderer: 'fast' is not auto, software or accelerated" brickbreaker --renderer fast
usage "--after goes with --screenshot" brickbreaker --after 3
usage "--from 5 comes after --to 3" "brickbreaker levels prove" levels prove --from 5 --to 3
usage "--write and --fix do not go together" "brickbreaker levels calibrate" \
  levels calibrate --write --fix
# The help speaks of values by their names, not the parser's type words.
"$bin" --help >"$work/help" || fail "--help failed"
! grep -nE 'TEXT|REQUIRED|Excludes|Needs:|:\{' "$work/help" || fail "parser words in --help"
grep -q "^Usage: brickbreaker " "$work/help" || fail "--help does not name the program"

# A failed check exits 1.
expect 1 "NoSuchKey" -- store get NoSuchKey "${d[@]}"
echo "exit_codes: all checks passed"
