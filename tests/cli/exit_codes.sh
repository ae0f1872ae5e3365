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
# A failed check exits 1.
expect 1 "NoSuchKey" -- store get NoSuchKey "${d[@]}"
echo "exit_codes: all checks passed"
