#!/usr/bin/env bash
# The game's front door in a real window under Xvfb, driven by a script
# through the window's own mouse events: a cold start shows the logo, then
# the first level; a win; the map with that level's stars and the next
# level marked; the map dragged up; a level played from it; back on the
# map it is where it was. Quit and start again: the start screen, then the
# map at the same place. Checked by pixels at the known layout.
#
#   front_door.sh BRICKBREAKER SOURCE_DIR    (run inside xvfb-run)
set -euo pipefail

source "$(dirname "$0")/common.bash" "$@"

# Thirty levels (a map taller than the screen), each won at the first
# launch: two bricks straight above the paddle, in the lowest row.
grid=()
for ((r = 0; r < 13; r++)); do grid+=("$EMPTY_ROW"); done
for n in $(seq 1 30); do level "$n" 10 "${grid[@]}" "00 00 00 00 10 10 00 00 00 00"; done

# The map's backdrop keeps still (its drifting layer off), so that two
# pictures of the same place match however slowly the game runs.
mkdir -p "$work/data"
printf '[display]\nreduce_motion = true\n' >"$work/data/settings.toml"

run() { # NAME SCRIPT-TEXT
  printf '%s\n' "$2" >"$work/$1.script"
  local code=0
  "$bin" --script "$work/$1.script" --data-dir "$work/data" --no-audio --ads off \
    --window 540x960 >"$work/$1.out" 2>"$work/$1.err" || code=$?
  ((code == 0)) || fail "$1 ($code): $(cat "$work/$1.err")"
}

# The 540 x 960 window shows 10 world units of height: 96 pixels a unit;
# the map's canvas units are half a pixel. Level 1's button is centred at
# (270, 800), level 2's at (355, 665); a button's middle star is 49 pixels
# below its centre. The drag moves the map 144 pixels down.
gold() { # a lit star
  local r g b
  read -r r g b <<<"$(pixel "$@")"
  ((r > 200 && g > 140 && b < 130))
}
dark() { # the logo's ground
  local r g b
  read -r r g b <<<"$(pixel "$@")"
  ((r < 40 && g < 40 && b < 60))
}

# A level won, then its popup's map button; the map settled (its marker in).
to_map='play
expect shown WinPopup
wait 1.5
press GoMap
expect scene Map
wait 1.6'

run first "wait 0.5
screenshot $work/logo.png
wait 2.8
expect scene Game
$to_map
screenshot $work/map.png
down 0.5 0.4
move 0.5 0.475
move 0.5 0.55
wait 0.3
up
wait 0.3
screenshot $work/dragged.png
press OnClickLevels 2
wait 0.5
press PlayGame
expect scene Game
expect store Camera 1.5
$to_map
screenshot $work/back.png
quit"

dark "$work/logo.png" 270 900 || fail "no logo on the cold start"
gold "$work/map.png" 270 849 || fail "the map does not show level 1's stars"

gold "$work/dragged.png" 355 858 && fail "level 2 shows stars before it was won"
gold "$work/back.png" 355 858 || fail "back on the map: level 2's stars are not where the drag left it"

# Quit and start again: the start screen, then the map where it was.
run again "wait 0.5
expect scene Start
wait 3
expect scene Map
wait 1.6
screenshot $work/again.png
quit"
differ=$(compare -metric AE -fuzz 3% "$work/back.png" "$work/again.png" null: 2>&1 || true)
((differ < 2000)) || fail "the map opened elsewhere after a restart ($differ pixels differ)"
# The player's own mouse wheel and Page Down scroll the map too: three
# notches up (2.4 units, 230 pixels), then a page down to the bottom.
"$bin" --data-dir "$work/data" --no-audio --ads off --window 540x960 2>"$work/play.log" &
game=$!
wid=$(xdotool search --sync --onlyvisible --name "Brick Breaker" | head -1)
sleep 6 # the start screen, then the map settled
shot rest
xdotool mousemove --window "$wid" 270 500 click --repeat 3 4
sleep 0.6
shot wheel
xdotool key --window "$wid" Next
sleep 0.6
shot page
stop_game
gold "$work/rest.png" 355 858 || fail "the map did not open where it was left"
gold "$work/wheel.png" 355 858 && fail "the wheel did not scroll the map"
gold "$work/page.png" 355 714 || fail "Page Down did not take the map to its bottom"
keep
echo "front_door: all checks passed"
