#!/usr/bin/env bash
# kill -9 never takes progress back: a headless autoplay on one data folder
# is killed again and again (at seeded random moments, and, where strace
# can, at a seeded random fdatasync, which is always inside a commit); after
# each kill the store tools read the store, no progress key is lower than
# before, and the keys of one win agree. A run left alone at the end goes on
# from the stored level.
set -euo pipefail
bin=$1
source "$(dirname "$0")/common.bash"
data=$work/data
RANDOM=${KILL_SEED:-20261225}
rounds=8

# The integer progress keys (levels, CurrentLevel, LastLevel, TargetLevelN)
# into the array `now`; the reminder id is left out, since every headless run
# numbers its reminders afresh.
declare -A was=() now=()
read_progress() {
  now=()
  [ -d "$data" ] || return 0 # killed before it had saved anything
  "$bin" store dump --data-dir "$data" 2>"$work/err" >"$work/dump" ||
    fail "store dump after a kill failed: $(cat "$work/err")"
  local key value
  while IFS='=' read -r key value; do now[$key]=$value; done < <(
    sed -nE 's/^  "([0-9]+|CurrentLevel|LastLevel|TargetLevel[0-9]+)": (-?[0-9]+),?$/\1=\2/p' \
      "$work/dump")
}

check() { # $1: what killed the game; compares `now` with `was`
  local key
  for key in "${!was[@]}"; do
    [ -n "${now[$key]:-}" ] || fail "$1: \"$key\" (${was[$key]}) is gone"
    ((now[$key] >= was[$key])) || fail "$1: \"$key\" went back from ${was[$key]} to ${now[$key]}"
  done
  local current=${now[CurrentLevel]:-1} last=${now[LastLevel]:-1}
  # One win's keys agree: the level to play is the highest reached (before
  # the first win there is no LastLevel), unlocked, and the one before it won.
  ((current <= last)) || fail "$1: CurrentLevel $current above LastLevel $last"
  if ((current > 1)); then
    ((${now[$current]:-0} >= 1)) || fail "$1: level $current to play is locked"
    ((${now[$((current - 1))]:-0} >= 1)) || fail "$1: level $((current - 1)) is not won"
  fi
  was=()
  for key in "${!now[@]}"; do was[$key]=${now[$key]}; done
}

# A few levels a round, so that the rounds spread over the levels; a run that
# ends before its kill is a round too. (The bot plays a level in a tenth of a
# second or so.)
levels=2

play_and_kill() { # $1: round
  local delay=$((20 + RANDOM % 300))
  "$bin" --headless --autoplay --levels $levels --seed "$1" --data-dir "$data" >/dev/null 2>&1 &
  local game=$!
  sleep "$(printf '0.%03d' "$delay")"
  kill -9 "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  echo "a kill after ${delay} ms"
}

sync_and_kill() { # $1: round
  local at=$((1 + RANDOM % 20))
  timeout -s KILL 60 strace -f -qq -o /dev/null -e trace=fdatasync \
    -e inject=fdatasync:signal=KILL:when="$at" \
    "$bin" --headless --autoplay --levels $levels --seed "$1" --data-dir "$data" \
    >/dev/null 2>&1 || true
  echo "a kill at fdatasync $at"
}

can_strace=0
strace -f -qq -o /dev/null true 2>/dev/null && can_strace=1

for ((round = 1; round <= rounds; round++)); do
  how=$(play_and_kill "$round")
  read_progress
  check "$how"
  if ((can_strace)); then
    how=$(sync_and_kill "$round")
    read_progress
    check "$how"
  fi
done

# Left alone, the game goes on from the level it stored.
current=${now[CurrentLevel]:-1}
line=$("$bin" --headless --autoplay --seed 1 --data-dir "$data")
printf '%s' "$line" | grep -q "\"level\":$current," ||
  fail "after the kills the game played $line, not level $current"
echo "kill -9: $rounds rounds (strace: $can_strace), progress reached level $current"
