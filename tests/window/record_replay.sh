#!/usr/bin/env bash
# A recording made in a real window under Xvfb replays exactly: a player
# (xdotool) drags the paddle about for a few seconds, launches the ball and
# loses the level (one brick in a corner, no return to spare); the game is
# closed as a desktop closes it. The recording then replays headless and in
# a window to the same result line and the same saved progress as the
# window's, each replay checking its end against the recording's.
#
#   record_replay.sh BRICKBREAKER SOURCE_DIR    (run inside xvfb-run)
set -euo pipefail

source "$(dirname "$0")/common.bash" "$@"

# One brick in a corner, away from the ball's straight path, no return to spare.
level 1 0 "10 00 00 00 00 00 00 00 00 00"
rec=$work/played.jsonl
log=$work/game.log

"$bin" --data-dir "$work/window" --level 1 --no-audio --ads off --window 540x960 \
  --record "$rec" --log "$log" 2>"$work/play.log" &
game=$!
wid=$(xdotool search --sync --onlyvisible --name "Brick Breaker" | head -1)
[[ -n $wid ]] || fail "no window titled Brick Breaker"
# The window is up before the game behind it: the recording's header comes
# with the game's first step, from which on the mouse reaches the game.
settles test -s "$rec" || fail "the game did not start recording"

light() { # the lose card's pale face, left of its button
  local r g b
  read -r r g b <<<"$(pixel "$1" 70 560)"
  ((r > 200 && g > 195 && b > 215))
}

# A moment of a player's hand: the paddle dragged left and right.
xdotool mousemove --window "$wid" 270 800 mousedown 1
for x in 150 60 300 480 270; do
  xdotool mousemove --window "$wid" "$x" 800
  sleep 0.2
done
xdotool mouseup 1
# Tap to launch (retried: a tap while the ball still grows in does nothing)
# until the ball's return spends the level and the lose popup is up.
for ((i = 0; i < 40; i++)); do
  shot play
  light "$work/play.png" && break
  xdotool mousemove --window "$wid" 270 420 click 1
  sleep 0.3
done
light "$work/play.png" || fail "no lose popup"
stop_game

[[ -s $rec ]] || fail "no recording"
tail -1 "$rec" | grep -q '^{"end":' || fail "the recording has no end line: $(tail -c 300 "$rec")"
grep -q '\["down",0,' "$rec" && grep -q '\["move",0,' "$rec" || fail "no mouse in the recording"
expected=$(tail -1 "$rec" | sed 's/.*"results":\["\(.*\)"\],"store".*/\1/; s/\\"/"/g')
grep -q '"level":1,"result":"Lose"' <<<"$expected" || fail "the window's level was not lost: $expected"
"$bin" store dump --data-dir "$work/window" >"$work/window.store"

# Headless: the same line and the same progress.
"$bin" --headless --replay "$rec" --data-dir "$work/headless" >"$work/headless.txt" \
  2>"$work/headless.err" || fail "the headless replay differs: $(cat "$work/headless.err")"
[ "$(cat "$work/headless.txt")" = "$expected" ] ||
  fail "headless replay printed $(cat "$work/headless.txt"), the window's was $expected"
"$bin" store dump --data-dir "$work/headless" | cmp -s - "$work/window.store" ||
  fail "the headless replay's progress differs from the window's"

# In a window: the same again, at the recording's own pace.
"$bin" --replay "$rec" --data-dir "$work/again" --no-audio >"$work/again.txt" \
  2>"$work/again.err" || fail "the window replay differs: $(cat "$work/again.err")"
[ "$(cat "$work/again.txt")" = "$expected" ] || fail "window replay printed $(cat "$work/again.txt")"
"$bin" store dump --data-dir "$work/again" | cmp -s - "$work/window.store" ||
  fail "the window replay's progress differs from the window's"
echo "record_replay: all checks passed"
