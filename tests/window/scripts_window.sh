#!/usr/bin/env bash
# Scripts and the bot in a real window under Xvfb: a script's taps are the
# window's own mouse events, so it pauses the level through the pause
# button, takes a picture of the window (looked at by pixels), and cannot
# press a button the pause card covers; a script that ends without quit
# leaves the game running for the player; the bot plays at real speed,
# prints its lines and plays on from the map after the last level.
#
#   scripts_window.sh BRICKBREAKER SOURCE_DIR    (run inside xvfb-run)
set -euo pipefail

source "$(dirname "$0")/common.bash" "$@"

# One brick in a corner, away from the ball's straight path; and two bricks
# straight above the paddle, won at the first launch.
level 1 30 "00 00 00 00 00 00 00 00 00 10"
rows=()
for ((r = 0; r < 13; r++)); do rows+=("$EMPTY_ROW"); done
level 2 30 "${rows[@]}" "00 00 00 00 10 10 00 00 00 00"
run() { # NAME SCRIPT-TEXT: the exit code in $code, messages in $work/NAME.err
  printf '%s\n' "$2" >"$work/$1.script"
  code=0
  "$bin" --script "$work/$1.script" --level 1 --data-dir "$work/$1" --no-audio --ads off \
    --window 540x960 >"$work/$1.out" 2>"$work/$1.err" || code=$?
}

run paused "wait 2.5
tap 0.5 0.6
wait 0.5
press ShowPause
wait 0.6
expect shown PausePopup
screenshot $work/paused.png
key escape
wait 0.6
expect hidden PausePopup
screenshot $work/playing.png
quit"
((code == 0)) || fail "the pause script failed ($code): $(cat "$work/paused.err")"
card() { # the pause card's light face
  local r g b
  read -r r g b <<<"$(pixel "$1" 120 550)"
  ((r > 200 && g > 195 && b > 215))
}
card "$work/paused.png" || fail "no pause card in the script's picture"
card "$work/playing.png" && fail "the pause card is still in the picture after escape"

# A screenshot writes over nothing it did not write itself: a path taken
# before the run (a file, a folder, a link) is refused before anything
# runs, and a picture of the run may be taken again.
run again "wait 0.5
screenshot $work/again.png
wait 0.2
screenshot $work/again.png
quit"
((code == 0)) || fail "a picture taken twice failed ($code): $(cat "$work/again.err")"
[[ $(head -c 4 "$work/again.png" | od -An -c | tr -d ' ') == '211PNG' ]] || fail "again.png is no PNG"
echo "keep me" >"$work/taken.txt"
mkdir "$work/taken.dir"
ln -s "$work/nowhere" "$work/taken.link"
for taken in taken.txt taken.dir taken.link; do
  run taken "wait 0.5
screenshot $work/$taken
quit"
  ((code == 2)) || fail "a screenshot over $taken ran ($code)"
  grep -qxF "$work/taken.script:2: expected a path for a new picture, found '$work/$taken' already there (screenshot writes over nothing it did not write itself)" \
    "$work/taken.err" || fail "$taken: $(cat "$work/taken.err")"
done
[[ $(cat "$work/taken.txt") == "keep me" && -d $work/taken.dir && -L $work/taken.link ]] ||
  fail "a refused screenshot changed what was there"

run covered "wait 2.5
tap 0.5 0.6
wait 0.5
press ShowPause
press ShowPause"
((code == 1)) || fail "a covered button was pressed ($code)"
grep -qx "$work/covered.script:5: expected a shown, interactable button that runs ShowPause within 5 s, found it covered by PausePopup" \
  "$work/covered.err" || fail "covered: $(cat "$work/covered.err")"

# Without quit the game stays up for the player. The script's last line
# takes a picture, so the test knows it ran to its end however slowly the
# machine goes (a sanitizer build on a busy machine takes seconds).
printf 'wait 0.5\nexpect scene Start\nscreenshot %s\n' "$work/open_end.png" >"$work/open.script"
"$bin" --script "$work/open.script" --data-dir "$work/open" --no-audio --ads off \
  2>"$work/play.log" &
game=$!
wid=$(xdotool search --sync --onlyvisible --name "Brick Breaker" | head -1)
for _ in $(seq 600); do
  [[ -s $work/open_end.png ]] && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
[[ -s $work/open_end.png ]] || fail "the script did not reach its end: $(tail -5 "$work/play.log")"
sleep 1
kill -0 "$game" 2>/dev/null || fail "the window closed when the script ended"
stop_game

# The bot in a window at real speed: the last level (2 here) won, then
# from its end panel to the map and into it again, a line each; the window
# closed at the end.
timeout 200 "$bin" --autoplay --levels 2 --level 2 --seed 1 --data-dir "$work/demo" --no-audio \
  --ads off >"$work/demo.txt" 2>"$work/demo.err" || fail "the demo failed: $(cat "$work/demo.err")"
head -1 "$work/demo.txt" | grep -q '^{"level":2,"result":"Won",' || fail "demo: $(cat "$work/demo.txt")"
[ "$(grep -c '^{"level":2,' "$work/demo.txt")" -eq 2 ] ||
  fail "the demo did not play on after the last level: $(cat "$work/demo.txt")"
echo "scripts_window: all checks passed"
