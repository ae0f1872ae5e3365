#!/usr/bin/env bash
# The game in a real window under Xvfb, as a player meets it: level 1 with a
# fresh data folder, the mouse as the finger. Checks what is on screen by
# pixels at the known layout (no golden images): the brick field in the
# upper part, the paddle at the bottom, the paddle following a drag, the
# ball leaving the paddle after the release. Then the window is closed and
# the saved progress is still there.
#
#   game_window.sh BRICKBREAKER SOURCE_DIR    (run inside xvfb-run)
set -euo pipefail

source "$(dirname "$0")/common.bash" "$@"

# The play area is 540 x 960: 96 pixels per world unit, ten brick columns
# of 54 pixels, the paddle's line at world y -3.8.
W=540 H=960
PADDLE_Y=845
export BRICKBREAKER_DATA=$src

# Bright pixels of a row: the paddle's body and the ball are light, the
# backdrop is dark. Prints "first last" of the longest bright run.
bright_run() {
  row "$1" "$2" | awk 'BEGIN{best=0; s=-1}
    { x=NR-1; if ($1+$2+$3 > 450) { if (s<0) s=x; if (x-s+1 > best) {best=x-s+1; bs=s; be=x} } else s=-1 }
    END{ if (best) print bs, be; else print "none" }'
}
# Centre "x y" of the ball: the white-hot pixels between two rows (the
# bricks and the tutorial hand lie outside them), or "none".
ball_at() {
  convert "$1" -crop "${W}x$(($3 - $2))+0+$2" +repage -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk -v w=$W -v y0="$2" 'BEGIN{n=0} { if ($1>225 && $2>225 && $3>225) { i=NR-1; sx+=i%w; sy+=int(i/w); n++ } }
      END{ if (n>=12) printf "%d %d\n", sx/n, sy/n + y0; else print "none" }'
}
centre_of() { [[ $1 == none ]] && echo none || echo $((($1 + $2) / 2)); }

# --- 1. The screenshot flag: the first level as it opens -------------------
"$bin" --data-dir "$work/data" --level 1 --no-audio --ads off --window ${W}x$H \
  --screenshot "$work/opening.png" --after 2.5 2>"$work/opening.log" ||
  fail "the game did not run to its screenshot: $(cat "$work/opening.log")"
[[ $(identify -format '%wx%h' "$work/opening.png") == "${W}x$H" ]] || fail "screenshot is not ${W}x$H"
rows=$(brick_rows "$work/opening.png" 60 $((H * 2 / 5)) | wc -l)
((rows >= 4)) || fail "no brick field in the upper part (rows seen: $rows)"
low=$(brick_rows "$work/opening.png" $((H / 2)) $((PADDLE_Y - 60)) | wc -l)
((low == 0)) || fail "bricks where the field should be empty ($low rows)"
read -r p0 p1 <<<"$(bright_run "$work/opening.png" $PADDLE_Y)"
[[ $p0 != none ]] || fail "no paddle at y $PADDLE_Y"
((p1 - p0 > 60 && p1 - p0 < 200)) || fail "paddle $p0..$p1 is not paddle-sized"
start=$(centre_of "$p0" "$p1")
((start > W / 2 - 20 && start < W / 2 + 20)) || fail "paddle not centred at the start ($start)"
read -r bx by <<<"$(ball_at "$work/opening.png" 300 $((PADDLE_Y - 15)))"
[[ $bx != none ]] || fail "no ball on the paddle"
((by > PADDLE_Y - 120)) || fail "the ball is not resting on the paddle (y $by)"
echo "opening: $rows brick rows, paddle at $p0..$p1, ball at $bx,$by"

# --- 2. Playing with the mouse -------------------------------------------
"$bin" --data-dir "$work/data" --level 1 --no-audio --ads off --window ${W}x$H 2>"$work/play.log" &
game=$!
wid=$(xdotool search --sync --onlyvisible --name "Brick Breaker" | head -1)
[[ -n $wid ]] || fail "no window titled Brick Breaker"
sleep 2.5 # the field pops in and the ball grows onto the paddle
eval "$(xdotool getwindowgeometry --shell "$wid")" # X Y WIDTH HEIGHT
((WIDTH == W && HEIGHT == H)) || fail "window is ${WIDTH}x$HEIGHT, not ${W}x$H"

# Press on the paddle and drag it to the right.
xdotool mousemove $((X + W / 2)) $((Y + PADDLE_Y)) mousedown 1
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove $((X + W / 2 + step * 20)) $((Y + PADDLE_Y))
  sleep 0.05
done
sleep 0.3
shot dragged
read -r d0 d1 <<<"$(bright_run "$work/dragged.png" $PADDLE_Y)"
[[ $d0 != none ]] || fail "no paddle while dragging"
moved=$(centre_of "$d0" "$d1")
((moved > start + 100)) || fail "the paddle did not follow the drag ($start -> $moved)"
read -r rx ry <<<"$(ball_at "$work/dragged.png" 300 $((PADDLE_Y - 15)))"
[[ $rx != none ]] || fail "no ball while dragging"
((rx > bx + 100)) || fail "the ball did not ride along on the paddle ($bx -> $rx)"

# Releasing launches the ball.
xdotool mouseup 1
sleep 0.6
shot launched
read -r lx ly <<<"$(ball_at "$work/launched.png" 250 $((PADDLE_Y - 15)))"
if [[ $lx != none ]]; then
  ((ly < ry - 100)) || fail "the ball did not leave the paddle (y $ry -> $ly)"
fi
echo "played: paddle $start -> $moved, ball $rx,$ry -> ${lx},${ly:-}"

# --- 3. Closing the window keeps what was saved ---------------------------
stop_game
level=$("$bin" store get CurrentLevel --data-dir "$work/data")
[[ $level == 1 ]] || fail "saved level after closing is '$level', not 1"
keep
echo "PASS"
