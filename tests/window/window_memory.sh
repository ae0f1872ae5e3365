#!/usr/bin/env bash
# The window opens where and as large as the player left it: a window
# moved and resized, then closed, opens again there; --window overrides the
# size (centred); a damaged file, or a place on no display any more, is
# passed over (the damage logged) and the window opens as it would at first.
#
#   window_memory.sh BRICKBREAKER SOURCE_DIR    (run inside xvfb-run)
set -euo pipefail

source "$(dirname "$0")/common.bash" "$@"
export BRICKBREAKER_DATA=$src
data=$work/data
saved=$data/window.json

# Starts the game with the given options and waits for its window ($wid).
open_game() {
  "$bin" --data-dir "$data" --no-audio --ads off --log "$work/game.log" "$@" 2>"$work/play.log" &
  game=$!
  wid=$(xdotool search --sync --onlyvisible --name "Brick Breaker" | head -1)
  [[ -n $wid ]] || fail "no window titled Brick Breaker"
}
# "X Y WIDTH HEIGHT" of the window.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  echo "$X $Y $WIDTH $HEIGHT"
}
screen_w=$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1]}')
screen_h=$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[2]}')
centred() { echo "$(((screen_w - $1) / 2)) $(((screen_h - $2) / 2)) $1 $2"; }
# The window with nothing saved: 9:16 at 90 % of the screen's height, centred.
first() {
  awk -v W="$screen_w" -v H="$screen_h" 'BEGIN { h = int(H * 0.9 + 0.5); w = int(h * 9 / 16 + 0.5)
    printf "%d %d %d %d\n", int((W - w) / 2), int((H - h) / 2), w, h }'
}
# The window has come to "X Y WIDTH HEIGHT" (the game places it, the window
# manager and X take their time).
at() { [[ $(geometry) == "$1" ]]; }

# Moved and resized by the player, then closed: kept.
open_game --window 400x720
settles at "$(centred 400 720)" || fail "--window 400x720 opened at $(geometry)"
xdotool windowsize "$wid" 450 800 windowmove "$wid" 60 80
settles at "60 80 450 800" || fail "the window did not move: $(geometry)"
stop_game
[[ $(cat "$saved") == '{"x":60,"y":80,"width":450,"height":800}' ]] || fail "saved: $(cat "$saved")"

open_game
settles at "60 80 450 800" || fail "the window did not open where it was left: $(geometry)"
stop_game

# --window: that size, centred.
open_game --window 540x960
settles at "$(centred 540 960)" || fail "--window 540x960 opened at $(geometry)"
stop_game

# A place no display shows any more: the saved size, centred.
printf '{"x":9000,"y":80,"width":450,"height":800}\n' >"$saved"
open_game
settles at "$(centred 450 800)" || fail "a window out of reach opened at $(geometry)"
stop_game

# A damaged file: as at first, and the log says why.
printf '{"x":60,"y":80,"wid' >"$saved"
: >"$work/game.log"
open_game
settles at "$(first)" || fail "a damaged file gave $(geometry), not $(first)"
stop_game
grep -q "Window: ignoring $saved" "$work/game.log" || fail "no log line for the damaged file: $(cat "$work/game.log")"

# Not a file under window.json (a folder, a named pipe), nor under an
# analytics file: the window opens as at first, says so, closes on the
# desktop's request and leaves it all as it was.
for kind in folder pipe; do
  rm -rf "$data"
  mkdir -p "$data"
  if [[ $kind == folder ]]; then
    mkdir "$saved" "$data/analytics-app.jsonl"
  else
    mkfifo "$saved" "$data/analytics-app.jsonl"
  fi
  what=$([[ $kind == folder ]] && echo "a folder" || echo "a named pipe")
  open_game
  settles at "$(first)" || fail "window.json as $what gave $(geometry)"
  stop_game
  grep -qF "Window: $saved is $what, not a file; it is left alone" "$work/play.log" ||
    fail "no warning for window.json as $what: $(cat "$work/play.log")"
  grep -qF "Analytics: $data/analytics-app.jsonl is $what, not a file" "$work/play.log" ||
    fail "no warning for analytics-app.jsonl as $what: $(cat "$work/play.log")"
  if [[ $kind == folder ]]; then [[ -d $saved ]]; else [[ -p $saved && -p $data/analytics-app.jsonl ]]; fi ||
    fail "window.json as $what was not left alone"
done

# A saved size past the screen's: shrunk to it, its shape kept.
rm -rf "$data"
mkdir -p "$data"
printf '{"x":0,"y":0,"width":16384,"height":16384}\n' >"$saved"
open_game
settles at "0 0 $screen_w $screen_w" || fail "16384 x 16384 opened at $(geometry)"
stop_game

# A 1366 x 768 laptop screen: with nothing saved the whole window fits, and
# the place saved is on the screen; a window saved from a taller screen
# comes back on it, shrunk.
own_screen 1366x768
screen_w=1366 screen_h=768
rm -rf "$data"
open_game
settles at "488 38 389 691" || fail "with nothing saved the laptop's window is $(geometry)"
stop_game
[[ $(cat "$saved") == '{"x":488,"y":38,"width":389,"height":691}' ]] || fail "saved: $(cat "$saved")"
printf '{"x":400,"y":-96,"width":540,"height":960}\n' >"$saved"
open_game
settles at "467 0 432 768" || fail "540 x 960 at y -96 opened at $(geometry)" # centred: its top was out of reach
stop_game
grep -q '"y":-' "$saved" && fail "a place off screen was saved: $(cat "$saved")"
echo "PASS"
