#!/usr/bin/env bash
# One game at a time on a data folder: a second game on a folder in use
# says which process holds it and leaves (exit 1) without touching the
# progress; the store tools still read it; once the first game is gone,
# however it ended (killed, its lock file left behind), the folder is free.
# A second game started from the menu, with no terminal, is told of by a
# desktop notification, and leaves the menu's log to the running game.
set -euo pipefail
bin=$1
source "$(dirname "$0")/common.bash"
export XDG_DATA_HOME=$work/home XDG_STATE_HOME=$work/state
data=$XDG_DATA_HOME/brickbreaker
# A notify-send of the test's own notes what it is asked to show.
mkdir "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$work/notified" >"$work/bin/notify-send"
chmod +x "$work/bin/notify-send"

# A bot playing on, held still once it holds the folder (a stopped
# process keeps its lock as a running one does).
"$bin" store set CurrentLevel 1 --data-dir "$data" >/dev/null
"$bin" --headless --autoplay --levels 400 --seed 1 --data-dir "$data" >/dev/null 2>&1 &
first=$!
# Its first analytics line comes once its store is open (and holds the
# folder the store tools change it by), not only its game.lock.
for _ in $(seq 500); do
  [[ -s $data/game.lock && -s $data/analytics-app.jsonl ]] && break
  sleep 0.01
done
kill -STOP "$first"
[ "$(tr -d '\n' <"$data/game.lock")" = "$first" ] || fail "game.lock holds '$(cat "$data/game.lock")', not $first"
# Held still in the middle of a save, it keeps SQLite's own lock: let it go on a moment.
before=""
for _ in $(seq 20); do
  before=$("$bin" store dump --data-dir "$data" 2>"$work/err") && break
  kill -CONT "$first"
  sleep 0.05
  kill -STOP "$first"
done
[ -n "$before" ] || fail "store dump could not read while a game runs: $(cat "$work/err")"

# Every kind of run is kept off the folder.
printf 'wait 1\nquit\n' >"$work/quit.script"
for run in "--headless --autoplay" "--headless --script $work/quit.script" "--level 3"; do
  status=0
  # shellcheck disable=SC2086 # the run's options, split on purpose
  DISPLAY=:no-such-display "$bin" $run --data-dir "$data" >/dev/null 2>"$work/err" || status=$?
  [ "$status" -eq 1 ] || fail "$run: exit $status beside a running game: $(cat "$work/err")"
  grep -qx "brickbreaker: already running on this data folder (pid $first): $data" "$work/err" ||
    fail "$run: $(cat "$work/err")"
done
# The player's window game from the menu (no options, no display needed to be refused).
status=0
PATH=$work/bin:$PATH DISPLAY= "$bin" >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "the menu's start exited $status: $(cat "$work/err")"
for _ in $(seq 100); do [ -s "$work/notified" ] && break; sleep 0.02; done
grep -qx "Brick Breaker is already running" "$work/notified" 2>/dev/null ||
  fail "the desktop was not told: $(cat "$work/notified" 2>/dev/null)"
[ ! -e "$XDG_STATE_HOME/brickbreaker/brickbreaker.log" ] || fail "the refused start began a menu log"
[ "$("$bin" store dump --data-dir "$data")" = "$before" ] || fail "a refused run changed the progress"
"$bin" store get CurrentLevel --data-dir "$data" >/dev/null 2>"$work/err" || fail "store get could not read: $(cat "$work/err")"
if "$bin" store set Gold 99 --data-dir "$data" 2>"$work/err"; then fail "store set wrote under a game"; fi

# Killed, the game leaves its lock file with its pid: that keeps nobody out.
kill -KILL "$first"
wait "$first" || true
[ "$(tr -d '\n' <"$data/game.lock")" = "$first" ] || fail "the killed game's pid is not left behind"
"$bin" --headless --autoplay --seed 1 --data-dir "$data" >/dev/null 2>"$work/err" ||
  fail "a dead game's lock kept the next out: $(cat "$work/err")"
[ ! -s "$data/game.lock" ] || fail "a game that ended well left its pid: $(cat "$data/game.lock")"

# A folder the lock file cannot be made in is still played (nothing is saved there).
mkdir "$work/locked"
mkfifo "$work/locked/game.lock"
"$bin" --headless --autoplay --seed 1 --data-dir "$work/locked" >/dev/null 2>"$work/err" ||
  fail "a pipe in place of game.lock stopped the run: $(cat "$work/err")"
grep -q "game.lock is not a regular file" "$work/err" || fail "no word of the pipe: $(cat "$work/err")"
echo "ok"
