#!/usr/bin/env bash
# The daily bonus in a real window under Xvfb, driven by a script whose
# finger is the window's mouse: the calendar opened from the map, the claim
# through the local network's full-screen rewarded video (watched to its
# end and closed), the day marked as claimed, the gold on the map going up
# and the countdown reading 23:59:5x. Checked by the script's own checks
# and by pixels of its pictures at the known layout.
#
#   daily_bonus.sh BRICKBREAKER SOURCE_DIR    (run inside xvfb-run)
set -euo pipefail

source "$(dirname "$0")/common.bash" "$@"

# 540 x 960: one pixel is two reference units of the 1080 x 1920 layout.
DAY1_X=80 DAY1_Y=300     # the face of the first day's cell, left of its coin
LEARN_X=270 LEARN_Y=787  # the video's blue "Learn more" button

data=$work/data
"$bin" store set newPlayer 1 --data-dir "$data" >/dev/null # a returning player
"$bin" store set Gold 12 --data-dir "$data" >/dev/null

cat >"$work/claim.script" <<EOF
wait 3.5
expect scene Map
expect text Gold 12
expect text DailyTime Get Bonus Now!
press ShowHideDailyBonus
wait 0.8
screenshot $work/panel.png
press WatchVideo
wait 2
screenshot $work/video.png
wait 5
expect store day1 1
expect store Gold 15
expect text Gold 15
expect text DailyTime 23:59:5*
expect shown Day1/Claimed
screenshot $work/claimed.png
press ShowHideDailyBonus
wait 0.8
expect text DailyTime 23:59:5*
screenshot $work/map.png
quit
EOF
"$bin" --script "$work/claim.script" --data-dir "$data" --no-audio --window 540x960 \
  --ads delay=0.2 --log "$work/game.log" >"$work/play.log" 2>&1 ||
  fail "the claim script failed: $(tail -5 "$work/play.log")"

rgb() { pixel "$@"; }
blue() { # a blue face: far more blue than red
  local r g b
  read -r r g b <<<"$(rgb "$@")"
  ((b > 180 && b > r + 90))
}
grey() { # the claimed day's grey face
  local r g b
  read -r r g b <<<"$(rgb "$@")"
  ((r > 90 && r < 190 && b - r < 50 && b >= r))
}
dark() {
  local r g b
  read -r r g b <<<"$(rgb "$@")"
  ((r < 60 && g < 60 && b < 80))
}
blue "$work/panel.png" $DAY1_X $DAY1_Y || fail "the first day is not waiting in the calendar"
blue "$work/video.png" $LEARN_X $LEARN_Y && dark "$work/video.png" 20 480 ||
  fail "the video is not shown full screen"
grey "$work/claimed.png" $DAY1_X $DAY1_Y || fail "the first day is not marked claimed"
blue "$work/claimed.png" $LEARN_X $LEARN_Y && fail "the video stayed up"
grep -q "callback ads DailyBonus" "$work/game.log" || fail "no answer of the video in the log"
grep -q '"event":"watch_bonus"' "$data/analytics-engine.jsonl" || fail "no watch_bonus event"
grep -q '"event":"VideoReward"' "$data/analytics-app.jsonl" || fail "no VideoReward event"
echo "daily_bonus window: all checks passed"
