#!/usr/bin/env bash
# Scripts through the real command line, headless: a table of small
# scripts covering each command, what it does and how it fails (exit 1 and
# "FILE:LINE: what was expected, what was found"), scripts refused before
# anything runs (exit 2), and one whole flow per scene: the level (pause,
# resume, a loss, the continue through a rewarded video, again, a win,
# retry, the next level) and the map.
set -euo pipefail
bin=$1
source "$(dirname "$0")/common.bash"

# Three quiet levels: one brick far from the ball's straight path.
source "$(dirname "$0")/quiet_levels.bash"
quiet_levels "$work/root" "$2"

runs=0
# check NAME CODE MESSAGE [OPTIONS...] < SCRIPT: runs the script on a fresh
# data folder at level 1; the exit code and (when given) the message.
check() {
  local name=$1 code=$2 message=$3
  shift 3
  local dir="$work/$name"
  mkdir -p "$dir"
  cat >"$dir/s.script"
  local got=0
  (cd "$dir" && "$bin" --headless --script s.script --level 1 --data-dir data --log log "$@") \
    >"$dir/out" 2>"$dir/err" || got=$?
  [ "$got" -eq "$code" ] || fail "$name: exit $got, expected $code: $(cat "$dir/err")"
  if [ -n "$message" ]; then
    grep -qxF -- "$message" "$dir/err" || fail "$name: expected '$message', found: $(cat "$dir/err")"
  else
    [ ! -s "$dir/err" ] || fail "$name: unexpected messages: $(cat "$dir/err")"
  fi
  runs=$((runs + 1))
}
logged() { grep -qxF -- "$2" "$work/$1/log" || fail "$1: no '$2' in the log"; }

# The level in play (the pause button is at 0.061 0.095, top left).
launch='wait 2.5
tap 0.5 0.6
wait 0.5'
# ... lost through the side, and the video asked for once the loss's
# interstitial chance has been taken.
video="$launch
drag 0.5 0.85 0.02 0.85 0.3
wait 6
expect shown LosePopup
wait 1
press ShowRewarded"

# --- Each command ------------------------------------------------------------
check wait 0 "" <<<'wait 1.5'
check tap-pause 0 "" <<EOF
$launch
tap 0.061 0.095
expect shown PausePopup
EOF
check down-up 0 "" <<EOF
$launch
down 0.061 0.095
up
expect shown PausePopup
EOF
check down-move-off 0 "" <<EOF
$launch
down 0.061 0.095
move 0.5 0.5
up
expect hidden PausePopup
EOF
# The paddle dragged out of the ball's way loses the level; left alone it
# sends the ball back up.
check drag 0 "" <<EOF
$launch
drag 0.5 0.85 0.02 0.85 0.3
wait 6
expect shown LosePopup
EOF
check no-drag 0 "" <<EOF
$launch
wait 6
expect hidden LosePopup
EOF
check keys 0 "" <<EOF
wait 2.5
key space
wait 0.5
key escape
expect shown PausePopup
key back
expect hidden PausePopup
EOF
check press 0 "" <<EOF
$launch
press ShowPause
expect shown PausePopup
press ContinueGame
expect hidden PausePopup
EOF
check press-absent 1 "s.script:1: expected a shown, interactable button that runs PlayGame within 5 s, found none" <<<'press PlayGame'
check press-hidden 1 "s.script:1: expected a shown, interactable button that runs NextLevel within 5 s, found it hidden (WinPopup is hidden)" <<<'press NextLevel'
check press-covered 1 "s.script:5: expected a shown, interactable button that runs ShowPause within 5 s, found it covered by PausePopup" <<EOF
$launch
press ShowPause
press ShowPause
EOF
check press-arg 1 "s.script:1: expected a shown, interactable button that runs ShowPause 12 within 5 s, found none" <<<'press ShowPause 12'
# After a continue the video's button stays on the lose popup, dead.
check press-disabled 1 "s.script:18: expected a shown, interactable button that runs ShowRewarded within 5 s, found it disabled" --ads fill=1,delay=0.2 <<EOF
$video
wait 6
press AgainLevel
wait 2
tap 0.5 0.6
drag 0.5 0.85 0.98 0.85 0.3
wait 6
expect shown LosePopup
expect shown RewardButton
wait 1
press ShowRewarded
EOF
check press-under-an-ad 1 "s.script:10: expected a shown, interactable button that runs AgainLevel within 5 s, found it covered by a full-screen ad" --ads fill=1,video=30 <<EOF
$video
wait 2.5
press AgainLevel
EOF
check play 0 "" <<EOF
play
expect shown WinPopup
expect store CurrentLevel 2
expect store LastLevel 2
EOF
check play-not-in-play 1 "s.script:4: expected a level in play, found scene Map" <<EOF
play
press GoMap
expect scene Map
play
EOF
check clock 0 "" --now 2026-12-25T10:00:00 <<EOF
clock +86400
play
EOF
TZ=UTC0 check clock-utc 0 "" --now 2026-12-25T10:00:00 <<EOF
clock +86400
play
EOF
grep -q '"time":"2026-12-25T10:00:00.000Z","event":"login"' "$work/clock-utc/data/analytics-app.jsonl" ||
  fail "clock: the session did not start at --now: $(cat "$work/clock-utc/data/analytics-app.jsonl")"
grep -q '"time":"2026-12-26T10:00:..\....Z","event":"level_up"' "$work/clock-utc/data/analytics-app.jsonl" ||
  fail "clock: the win is not a day later: $(cat "$work/clock-utc/data/analytics-app.jsonl")"
check expect-scene 1 "s.script:1: expected scene Map, found scene Game" <<<'expect scene Map'
check expect-store 1 "s.script:2: expected store CurrentLevel 3, found 1" <<<'expect store CurrentLevel 1
expect store CurrentLevel 3'
check expect-store-absent 1 "s.script:3: expected store LastLevel absent, found 2" <<EOF
expect store LastLevel absent
play
expect store LastLevel absent
EOF
check expect-store-missing 1 "s.script:1: expected store Gold 12, found it absent" <<<'expect store Gold 12'
check expect-shown 1 "s.script:1: expected WinPopup shown, found it hidden" <<<'expect shown WinPopup'
check expect-hidden 1 "s.script:1: expected Hud hidden, found it shown" <<<'expect hidden Hud'
check expect-path 1 "s.script:2: expected WinPopup/Star9 shown, found no object named WinPopup/Star9 in scene Game" <<EOF
expect hidden WinPopup/Star1
expect shown WinPopup/Star9
EOF
check expect-text 0 "" <<EOF
wait 2.5
expect text Hud/Moves 30
expect text ScoreCaption SCORE
expect text ScoreCaption SC*
EOF
check expect-text-other 1 "s.script:2: expected Hud/Moves to read '29', found '30'" <<EOF
wait 2.5
expect text Hud/Moves 29
EOF
# Exact unless it ends in *: a text that only begins (or is begun) with
# the label's does not match it.
for part in 3 300; do
  check expect-text-part 1 "s.script:2: expected Hud/Moves to read '$part', found '30'" <<EOF
wait 2.5
expect text Hud/Moves $part
EOF
done
check expect-text-lines 1 "s.script:1: expected Moves to read 'one\\ntwo*', found '30'" <<<'expect text Moves one\ntwo*'
check expect-text-none 1 "s.script:1: expected Hud to read '1', found no text named Hud in scene Game" <<<'expect text Hud 1'
check log 0 "" <<<'log checkpoint reached # not part of it'
logged log "checkpoint reached"
check quit 0 "" <<<'quit
expect scene Nowhere'
check ends-headless 0 "" <<<'expect scene Game'

# --- Refused before anything runs ---------------------------------------------
check parse-late-line 2 "s.script:4: expected a command (wait, tap, drag, down, move, up, key, press, play, clock, expect, screenshot, log, quit), found 'jump'" <<EOF
log started
# a comment, then a blank line

jump 3
EOF
[ ! -s "$work/parse-late-line/log" ] || fail "a refused script ran: $(cat "$work/parse-late-line/log")"
for bad in "tap 1.5 0" "tap 0.5" "drag 0 0 1 1" "wait soon" "wait 0x10" "clock 5" "clock +x" \
  "key enter" "press" "play now" "expect" "expect store Gold" "expect colour red" "up 1" \
  "expect text Moves" \
  "screenshot shot.png"; do
  printf '%s\n' "$bad" >"$work/bad.script"
  got=0
  "$bin" --headless --script "$work/bad.script" --data-dir "$work/bad" 2>"$work/err" || got=$?
  [ "$got" -eq 2 ] || fail "'$bad' exited $got, expected 2"
  grep -q "^$work/bad.script:1: expected " "$work/err" &&
    { grep -qF "found '$bad'" "$work/err" || grep -qF "found a headless run" "$work/err"; } ||
    fail "'$bad': $(cat "$work/err")"
done
# What no script may ask for: refused with its line, not run for days.
check parse-long-wait 2 "s.script:2: expected at most 3600 seconds, found 'wait 1e12'" <<<'wait 1
wait 1e12'
check parse-long-drag 2 "s.script:1: expected at most 3600 seconds, found 'drag 0 0 1 1 4000'" <<<'drag 0 0 1 1 4000'
check parse-long-jump 2 "s.script:1: expected at most 221845392000 seconds, found 'clock +1e300'" <<<'clock +1e300'
# A wall clock past the dates the game keeps: the jump that takes it there fails.
check clock-past-9000 1 "s.script:3: expected the wall clock to stay from 1970 to 9000, found it taken to 9000 or later" --now 8999-12-30T00:00:00 <<<'clock +86400
expect scene Game
clock +86400
log not reached'
grep -q "not reached" "$work/clock-past-9000/log" && fail "the run went on past a refused clock"
if "$bin" --headless --script "$work/none.script" --data-dir "$work/x" 2>"$work/err"; then
  fail "a missing script ran"
else
  [ $? -eq 2 ] && grep -q "none.script" "$work/err" || fail "missing script: $(cat "$work/err")"
fi

# --- The level, whole ----------------------------------------------------------
check level-flow 0 "" --ads fill=1,delay=0.2 <<'EOF'
wait 2                          # the ball grows in on the paddle
tap 0.5 0.6                     # launch
wait 0.5
press ShowPause
expect shown PausePopup
press ContinueGame
expect hidden PausePopup
drag 0.5 0.85 0.02 0.85 0.3     # the paddle leaves the ball's way
wait 6
expect shown LosePopup
wait 1                          # the loss's interstitial chance comes first
press ShowRewarded              # the video, watched to its end
wait 6
expect shown RewardEarned
press AgainLevel                # the continue: a ball on the paddle
expect hidden RewardPanel
expect hidden LosePopup
wait 2
tap 0.5 0.6
drag 0.5 0.85 0.98 0.85 0.3
wait 6
expect shown LosePopup          # lost again: the video is spent
expect shown RewardButton
press AgainLevel                # try again: the level starts over
wait 1
expect hidden LosePopup
play
expect shown WinPopup
expect store CurrentLevel 2
press RetryLevel                # the same level again
wait 0.1
expect store CurrentLevel 1
play
press NextLevel
wait 0.1
expect store CurrentLevel 2
expect scene Game
EOF
grep -q '"event":"reward_continue","params":{"Level":1}' "$work/level-flow/data/analytics-engine.jsonl" ||
  fail "level flow: no reward_continue"

# --- The map -------------------------------------------------------------------
check map-flow 0 "" <<'EOF'
play
press GoMap
expect scene Map
expect hidden PlayPopup
press OnClickLevels 2          # the level the win opened, marked on the map
expect shown PlayPopup
press PlayGame
expect scene Game
expect store CurrentLevel 2
EOF
echo "scripts: $runs scripts, all checks passed"
