#!/usr/bin/env bash
# The start screen and the map through the real command line, headless:
# a fresh data folder goes from the start screen (logo, three seconds)
# straight into level 1 with 12 gold and a reminder; the next run opens the
# map (its two log lines), where the bot picks the level to play next and
# plays it; the back key leads from the map to the start screen and the
# start screen back to the map; a script cannot tap a level scrolled off
# the screen or a locked one.
set -euo pipefail
bin=$1
# The map has a button for every shipped level, in blocks of 20.
levels=$(ls "$2/Levels" | grep -cE '^[0-9]+$')
source "$(dirname "$0")/common.bash"

# run NAME DATA CODE SCRIPT: the script on the data folder; exit code CODE.
run() {
  printf '%s\n' "$4" >"$work/$1.script"
  local got=0
  "$bin" --headless --script "$work/$1.script" --data-dir "$work/$2" --log "$work/$1.log" \
    >"$work/$1.out" 2>"$work/$1.err" || got=$?
  [ "$got" -eq "$3" ] || fail "$1: exit $got, expected $3: $(cat "$work/$1.err")"
}

run first fresh 0 'expect scene Start
expect shown Logo
wait 2.1
expect hidden Logo
expect scene Start
wait 1
expect scene Game
expect store Gold 12
expect store newPlayer 1
expect store SaveData 1
expect store LastLevel 1
play
expect shown WinPopup
expect store CurrentLevel 2'

# The reminder's id is numbered from the wall clock, as a new reminder file
# numbers its ids.
id=$("$bin" store get notify_level_id --data-dir "$work/fresh")
((id > 1)) || fail "the first run's reminder id: $id"

# The next run: the map, and the bot on it picks level 2 and plays it.
line=$("$bin" --headless --autoplay --seed 1 --data-dir "$work/fresh" --log "$work/second.log")
grep -q '^{"level":2,' <<<"$line" || fail "second run played: $line"
grep -qx "Max Level = $levels  DuplicateMap = $((levels / 20 + 1))" "$work/second.log" ||
  fail "no map opening line in: $(cat "$work/second.log")"
grep -qx "$levels  2" "$work/second.log" || fail "no button count line in: $(cat "$work/second.log")"
[ "$("$bin" store get Gold --data-dir "$work/fresh")" = 12 ] || fail "the second run changed the gold"

run back fresh 0 'wait 3.1
expect scene Map
key back
expect scene Start
expect hidden Logo
key back
expect scene Start
wait 3.1
expect scene Map
press OnClickLevels 2
expect shown PlayPopup
key back
expect hidden PlayPopup
expect scene Map'

run offscreen fresh 1 'wait 3.1
press OnClickLevels 12'
grep -qx "$work/offscreen.script:2: expected a shown, interactable button that runs OnClickLevels 12 within 5 s, found it off screen" \
  "$work/offscreen.err" || fail "offscreen: $(cat "$work/offscreen.err")"
run locked fresh 1 'wait 3.1
press OnClickLevels 5'
grep -qx "$work/locked.script:2: expected a shown, interactable button that runs OnClickLevels 5 within 5 s, found it disabled" \
  "$work/locked.err" || fail "locked: $(cat "$work/locked.err")"

# --level N: the bot goes by the map too, scrolling to a level far up.
line=$("$bin" --headless --autoplay --seed 1 --level 27 --data-dir "$work/far")
grep -q '^{"level":27,' <<<"$line" || fail "--level 27 played: $line"
echo "front_door: all checks passed"
