#!/usr/bin/env bash
# kill -9 never takes progress back: a headless autoplay on one data folder
# is killed again and again (at seeded random moments, and, where strace
# can, at a seeded random fdatasync, which is always inside a commit); every
# kill must land (the game dies of it, status 137), and after each the store
# tools read the store, no progress key is lower than before, and the keys
# of one win agree. A run left alone at the end goes on from the stored
# level. First, the store's durability: a win's commit reaches the disk
# (fdatasync) before the game goes on. Without strace the fdatasync parts
# cannot run: the rest runs and the test ends skipped (77), not passed.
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

# The status of a game that a kill -9 ended.
killed=137

# The random kills: a run with more levels than it can play before its kill
# (the bot plays a level in a tenth of a second or so), so the kill always
# lands and the rounds spread over the levels.
play_and_kill() { # $1: round
  local delay=$((20 + RANDOM % 300)) status=0
  "$bin" --headless --autoplay --levels 100000 --seed "$1" --data-dir "$data" >/dev/null 2>&1 &
  local game=$!
  sleep "$(printf '0.%03d' "$delay")"
  kill -9 "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || status=$?
  ((status == killed)) || fail "round $1: the kill after ${delay} ms did not land (status $status)"
  echo "a kill after ${delay} ms"
}

# The fdatasyncs of a run, counted on a copy of the data folder: a run is
# exact given its seed and its store, so the same run on the real folder
# makes as many.
levels=2
syncs_of() { # $1: seed; $2: folder; more options
  local seed=$1 dir=$2
  shift 2
  strace -f -qq -o "$work/trace" -e trace=fdatasync \
    "$bin" --headless --autoplay --seed "$seed" --data-dir "$dir" "$@" >/dev/null 2>&1 ||
    fail "a traced run (seed $seed) failed"
  grep -c 'fdatasync(' "$work/trace" || true
}

sync_and_kill() { # $1: round
  rm -rf "$work/copy"
  [ ! -d "$data" ] || cp -a "$data" "$work/copy"
  local syncs status=0
  syncs=$(syncs_of "$1" "$work/copy" --levels $levels)
  ((syncs > 0)) || fail "round $1: a run of $levels levels made no fdatasync"
  local at=$((1 + RANDOM % syncs))
  timeout 60 strace -f -qq -o /dev/null -e trace=fdatasync \
    -e inject=fdatasync:signal=KILL:when="$at" \
    "$bin" --headless --autoplay --levels $levels --seed "$1" --data-dir "$data" \
    >/dev/null 2>&1 || status=$?
  ((status == killed)) ||
    fail "round $1: the kill at fdatasync $at of $syncs did not land (status $status)"
  echo "a kill at fdatasync $at of $syncs"
}

can_strace=0
strace -f -qq -o /dev/null true 2>/dev/null && can_strace=1
# The leak checker cannot run in a traced program (the asan build's).
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# Durability: a won level syncs its commit. The same level from the same
# folder, once won and once given up before anything is decided: the win
# makes more fdatasyncs, and each of the two runs makes some.
if ((can_strace)); then
  "$bin" --headless --autoplay --level 1 --seed 1 --max-seconds 1 --data-dir "$work/durable" \
    >/dev/null 2>&1 || fail "the durability folder could not be made"
  cp -a "$work/durable" "$work/durable-lost"
  won=$(syncs_of 1 "$work/durable" --level 1)
  (($("$bin" store get 1 --data-dir "$work/durable") >= 2)) || fail "level 1 was not won with seed 1"
  none=$(syncs_of 1 "$work/durable-lost" --level 1 --max-seconds 1)
  ((none > 0)) || fail "a run that saves its map place made no fdatasync"
  ((won > none)) || fail "a win made no fdatasync of its own ($won with it, $none without)"
  echo "durability: a win adds $((won - none)) fdatasyncs ($won with it, $none without)"
fi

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
grep -q "\"level\":$current," <<<"$line" ||
  fail "after the kills the game played $line, not level $current"
echo "kill -9: $rounds rounds (strace: $can_strace), progress reached level $current"
if ((!can_strace)); then
  echo "strace cannot trace here: the fdatasync kills and the durability count did not run"
  exit 77
fi
