#!/usr/bin/env bash
# Winning a level in a real window under Xvfb: a tiny level of two bricks
# straight above the paddle, launched with a tap, shows the win popup with
# its stars lit (checked by pixels at the known layout), and the win is
# saved (the current level moves on to 2).
#
#   win_popup.sh BRICKBREAKER SOURCE_DIR    (run inside xvfb-run)
set -euo pipefail

source "$(dirname "$0")/common.bash" "$@"

# A resource root of its own: the game's settings and one level, two blue
# bricks in the middle columns of the lowest row, so that the ball going
# straight up from the centred paddle meets them. Star targets a single
# brick's score passes.
mkdir -p "$work/root/Levels"
cp -r "$src/scenes" "$work/root/"
{
  printf '1\n10\n5\n10\n15\n'
  for ((r = 0; r < 13; r++)); do echo "00 00 00 00 00 00 00 00 00 00"; done
  echo "00 00 00 00 10 10 00 00 00 00"
} >"$work/root/Levels/1"
# A second level, so that level 1 is not the last and its win moves on.
cp "$src/Levels/2" "$work/root/Levels/2"
export BRICKBREAKER_DATA=$work/root

# The window is 540 x 960; the interface is laid out on 1080 x 1920, so one
# pixel is two reference units. The win card is centred 40 units above the
# middle: its middle star at (270, 340), its light face left of the stars
# at (90, 470); the tap lands on the card's score caption, on no button.
W=540 H=960
STAR_X=270 STAR_Y=340
CARD_X=90 CARD_Y=470
TAP_X=270 TAP_Y=470

gold() { # a lit star: strong red and green, little blue
  local r g b
  read -r r g b <<<"$(pixel "$@")"
  ((r > 200 && g > 140 && b < 130))
}
light() { # the card's pale face
  local r g b
  read -r r g b <<<"$(pixel "$@")"
  ((r > 200 && g > 195 && b > 215))
}

"$bin" --data-dir "$work/data" --level 1 --no-audio --ads off --window ${W}x$H 2>"$work/play.log" &
game=$!
wid=$(xdotool search --sync --onlyvisible --name "Brick Breaker" | head -1)
[[ -n $wid ]] || fail "no window titled Brick Breaker"
eval "$(xdotool getwindowgeometry --shell "$wid")" # X Y WIDTH HEIGHT
((WIDTH == W && HEIGHT == H)) || fail "window is ${WIDTH}x$HEIGHT, not ${W}x$H"
shot opening
light "$work/opening.png" $CARD_X $CARD_Y && fail "a light card is up before the level is played"

# The popup's three stars: the middle one bigger, the side ones a little lower.
all_lit() { gold "$1" $STAR_X $STAR_Y && gold "$1" 150 370 && gold "$1" 390 370; }

# Tap until the popup is up with its stars lit: a tap before the ball sits
# on the paddle, or while it flies, changes nothing, and the stars light one
# by one as the score is counted (slower on a slow machine).
won=""
for ((i = 0; i < 60; i++)); do
  xdotool mousemove $((X + TAP_X)) $((Y + TAP_Y)) mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.4
  shot now
  if light "$work/now.png" $CARD_X $CARD_Y && all_lit "$work/now.png"; then
    won=yes
    break
  fi
done
mv "$work/now.png" "$work/won.png"
stars="$(pixel "$work/won.png" 150 370) /$(pixel "$work/won.png" $STAR_X $STAR_Y) /$(pixel "$work/won.png" 390 370)"
[[ -n $won ]] || fail "no win popup with three lit stars after $i taps (stars: $stars)"
echo "win popup after $i taps"

stop_game
level=$("$bin" store get CurrentLevel --data-dir "$work/data")
[[ $level == 2 ]] || fail "saved level after the win is '$level', not 2"
keep
echo "PASS"
