#!/usr/bin/env bash
# The rewarded continue in a real window under Xvfb: a level with no
# returns to spare is lost on the first return; the lose popup offers the
# video (the local ad network has one ready), the video plays full screen
# with its countdown while the game stands still, is watched to its end
# and closed; the reward panel's button then continues the level with
# three returns, the ball back on the paddle. Checked by pixels at the
# known layout, by the diagnostic log and by the analytics files.
#
#   rewarded_continue.sh BRICKBREAKER SOURCE_DIR    (run inside xvfb-run)
set -euo pipefail

source "$(dirname "$0")/common.bash" "$@"

# One blue brick in the top left corner, away from the ball's straight
# path, and no return to spare: the ball launched straight up comes back
# onto the paddle and the level is lost.
level 1 0 "10 00 00 00 00 00 00 00 00 00"

# 540 x 960: one pixel is two reference units of the 1080 x 1920 layout.
W=540 H=960
CARD_X=70 CARD_Y=560        # the lose card's light face, left of its button
VIDEO_X=270 VIDEO_Y=690     # "+3 MOVES", under the card
CLOSE_X=486 CLOSE_Y=61      # the ad's close control, top right
CONTINUE_X=270 CONTINUE_Y=535 # on the reward panel, whose light face is at
PANEL_X=90 PANEL_Y=560        # ... left of it
LEARN_X=270 LEARN_Y=787       # the video's blue "Learn more" button
log=$work/game.log

light() { # the card's pale face
  local r g b
  read -r r g b <<<"$(pixel "$@")"
  ((r > 200 && g > 195 && b > 215))
}
dark() { # the ad's backdrop
  local r g b
  read -r r g b <<<"$(pixel "$@")"
  ((r < 60 && g < 60 && b < 80))
}
blue() { # the ad's button
  local r g b
  read -r r g b <<<"$(pixel "$@")"
  ((r < 120 && g > 90 && b > 200))
}
logged() { grep -qF -- "$1" "$log"; }
# Waits up to $2 s (default 20) for a line of the log.
wait_log() {
  local tries=$((${2:-20} * 10))
  until logged "$1"; do
    ((--tries > 0)) || fail "no '$1' in the log: $(tail -5 "$log")"
    sleep 0.1
  done
}
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }

"$bin" --data-dir "$work/data" --level 1 --no-audio --window ${W}x$H --ads delay=0.2 \
  --log "$log" 2>"$work/play.log" &
game=$!
wid=$(xdotool search --sync --onlyvisible --name "Brick Breaker" | head -1)
[[ -n $wid ]] || fail "no window titled Brick Breaker"

wait_log "RewardedVideoAvailabilityChangedEvent, value = true"
# Tap to launch (retried: a tap while the ball still grows in does nothing).
for ((i = 0; i < 40; i++)); do
  logged "LevelsManager.Instance.LimitLevel -1" && break
  shot play
  light "$work/play.png" $CARD_X $CARD_Y && break
  click 270 420
  sleep 0.5
done
for ((i = 0; i < 40; i++)); do
  shot lost
  light "$work/lost.png" $CARD_X $CARD_Y && break
  sleep 0.25
done
light "$work/lost.png" $CARD_X $CARD_Y || fail "no lose popup"
sleep 1 # the popup's pop-in
shot lost
dark "$work/lost.png" $VIDEO_X $VIDEO_Y && fail "no video offer under the lose card"

click $VIDEO_X $VIDEO_Y
# The network's own lines say what it does while the game stands still; the
# wrapper hears it all once the game runs again.
wait_log "LocalAds: rewarded video started" 5
sleep 1
shot video
blue "$work/video.png" $LEARN_X $LEARN_Y && dark "$work/video.png" 20 480 ||
  fail "the video is not shown full screen"
dark "$work/video.png" $CLOSE_X $CLOSE_Y && fail "no close control on the video"
logged "LocalAds: rewarded video rewarded" && fail "paid out before the video ended"
logged "RewardedVideoAdOpenedEvent" && fail "the game ran while the video was up"

wait_log "LocalAds: rewarded video rewarded" 8 # the 5 s countdown, watched to its end
shot watched
blue "$work/watched.png" $LEARN_X $LEARN_Y || fail "the video closed by itself"
click $CLOSE_X $CLOSE_Y
wait_log "RewardedVideoAdRewardedEvent" 5
wait_log "RewardedVideoAdClosedEvent" 5
sleep 1
shot reward
blue "$work/reward.png" $LEARN_X $LEARN_Y && fail "the video stayed up after closing"
light "$work/reward.png" $PANEL_X $PANEL_Y || fail "no reward panel after the video"

click $CONTINUE_X $CONTINUE_Y
wait_log "LevelsManager.Instance.LimitLevel 3" 5
sleep 1
shot continued
light "$work/continued.png" $CARD_X $CARD_Y || light "$work/continued.png" $PANEL_X $PANEL_Y &&
  fail "a popup is still up after continuing"

stop_game
grep -q '"event":"reward_continue","params":{"Level":1}' "$work/data/analytics-engine.jsonl" ||
  fail "no reward_continue in the engine's analytics file"
grep -q '"event":"VideoReward"' "$work/data/analytics-app.jsonl" ||
  fail "no VideoReward in the app's analytics file"
echo "rewarded_continue: all checks passed"
