#!/usr/bin/env bash
# What the window hands the screen: only the rects that changed, and
# nothing while nothing moves. After the level's opening (the field pops
# in, the ball grows onto the paddle, every step shown in parts), what the
# X server shows must equal a full redraw of the same frame; with the ball
# resting on the paddle the loop sleeps instead of running frames; the
# frame report (--stats) says so. That still frame is the one of reduce
# motion; with the backdrop's drifting layer on, the loop still sleeps
# between the layer's steps instead of running every frame, and each step
# is one frame that puts its change on screen, not one followed by an
# empty frame.
#
#   presents_and_rest.sh BRICKBREAKER SOURCE_DIR    (run inside xvfb-run)
set -euo pipefail

source "$(dirname "$0")/common.bash" "$@"

export BRICKBREAKER_DATA=$src
mkdir -p "$work/data"
printf '[display]\nreduce_motion = true\n' >"$work/data/settings.toml"
"$bin" --data-dir "$work/data" --level 1 --no-audio --ads off --window 540x960 --stats \
  >"$work/stats.json" 2>"$work/play.log" &
game=$!
wid=$(xdotool search --sync --onlyvisible --name "Brick Breaker" | head -1)
[[ -n $wid ]] || fail "no window titled Brick Breaker"
sleep 4 # the opening is over: the ball rests on the paddle

# What the partial presents left on screen, then the same frame in full:
# hiding and showing the window makes the game present all of it again.
shot parts
xdotool windowunmap --sync "$wid"
xdotool windowmap --sync "$wid"
sleep 0.5
shot whole
differing=$(compare -metric AE "$work/parts.png" "$work/whole.png" null: 2>&1 || true)
[[ $differing == 0 ]] || fail "the screen after partial presents differs from a full one in $differing pixels"

# Resting: four more seconds with nothing moving.
sleep 4
stop_game
json() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" "$work/stats.json"; }
frames=$(json frames)
presents=$(json presents)
[[ -n $frames && -n $presents ]] || fail "no frame report on stdout: $(cat "$work/stats.json")"
# The opening runs about 150 frames; eight seconds of frames would be 480.
((frames < 300)) || fail "the loop ran $frames frames in 8.5 s: it did not rest"
((presents <= frames)) || fail "more presents ($presents) than frames ($frames)"
for key in interval_p50_ms interval_p99_ms interval_max_ms play_interval_p99_ms cpu_per_s bytes_presented peak_rss_kib \
  first_frame_ms; do
  [[ -n $(json "$key") ]] || fail "the frame report lacks $key: $(cat "$work/stats.json")"
done
echo "frames $frames, presents $presents, $(json bytes_presented) bytes presented"
still_empty=$((frames - presents))

# The drifting layer on: six seconds, the opening and then the layer's ten
# steps a second. Every frame would be 360.
mkdir -p "$work/moving"
"$bin" --data-dir "$work/moving" --level 1 --no-audio --ads off --window 540x960 --stats \
  >"$work/stats.json" 2>"$work/moving.log" &
game=$!
xdotool search --sync --onlyvisible --name "Brick Breaker" >/dev/null
sleep 6
stop_game
frames=$(json frames)
presents=$(json presents)
[[ -n $frames && -n $presents ]] || fail "no frame report with the drifting layer: $(cat "$work/stats.json")"
((frames < 260)) || fail "the loop ran $frames frames in 6 s with the drifting layer: it did not rest between its steps"
# The same opening leaves the same empty frames (nothing new to show); the
# layer's dozen steps since must add none.
empty=$((frames - presents))
((empty <= still_empty + 3)) ||
  fail "$empty frames showed nothing with the drifting layer, $still_empty without: its steps run empty frames"
echo "with the drifting layer: frames $frames, presents $presents"
echo "PASS"
