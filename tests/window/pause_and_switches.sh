#!/usr/bin/env bash
# Pause and the sound and music switches in a real window under Xvfb, the
# mouse as the finger, checked by pixels at the known layout (no golden
# images). The ball, launched from the paddle pushed to the left wall, goes
# straight up and down there, clear of the bricks and of the pause card:
#  - the pause button brings up the card and holds the ball where it is;
#    resume takes the card away and the ball flies on;
#  - hiding the window pauses the level too; Escape resumes it;
#  - both switches turn grey when switched off, and are saved as off;
#  - a new start with the same data folder shows them off again; switching
#    sound back on turns it blue and saves it.
# No button press moves the paddle or launches the ball.
#
#   pause_and_switches.sh BRICKBREAKER SOURCE_DIR    (run inside xvfb-run)
set -euo pipefail

source "$(dirname "$0")/common.bash" "$@"

# A resource root of its own: the game's settings and one level whose
# bricks stay right of the third column, so that a ball going straight up
# from the paddle at the left wall meets only the walls. Thirty returns
# keep the level going far longer than the test.
mkdir -p "$work/root/Levels"
cp -r "$src/scenes" "$work/root/"
{
  printf '1\n30\n240\n340\n400\n'
  echo "00 00 00 00 00 00 00 00 00 00"
  for ((r = 0; r < 3; r++)); do echo "00 00 00 10 10 10 10 10 10 10"; done
  for ((r = 0; r < 10; r++)); do echo "00 00 00 00 00 00 00 00 00 00"; done
} >"$work/root/Levels/1"
export BRICKBREAKER_DATA=$work/root

# The window is 540 x 960; the interface is laid out on 1080 x 1920, so one
# pixel is two reference units. The HUD's buttons sit 98 pixels from the
# top: pause at x 46, sound at 403, music at 490. The pause card is centred
# 20 pixels above the middle, 360 x 420 (x 90..450, y 250..670), a blue
# title plate on its top edge and the green resume button at (270, 385),
# the again and map buttons and its own switches below.
# The paddle's line is y 845; the play area below the HUD starts at y 140.
W=540 H=960
HUD_Y=98 PAUSE_X=46 SOUND_X=403 MUSIC_X=490
RESUME_X=270 RESUME_Y=385
PADDLE_Y=845 PLAY_TOP=140 PLAY_BOTTOM=825
STRIP=86 # the play area left of the pause card, where the ball flies

is_light() { # the card's pale face
  local r g b
  read -r r g b <<<"$(pixel "$@")"
  ((r > 200 && g > 195 && b > 215))
}
is_blue() { # the card's title plate
  local r g b
  read -r r g b <<<"$(pixel "$@")"
  ((b > 180 && b > r + 80))
}
is_green() { # the resume button
  local r g b
  read -r r g b <<<"$(pixel "$@")"
  ((g > r + 40 && g > b + 25))
}
pause_card_up() {
  is_light "$1" 110 420 && is_light "$1" 430 560 && is_blue "$1" 160 262 && is_green "$1" 240 410
}
# The popup dims the whole game: the empty play area is darker than its
# usual backdrop.
dimmed() {
  local r g b
  read -r r g b <<<"$(pixel "$1" 270 700)"
  ((r + g + b < 100))
}

# A round switch's face: "on" (blue), "off" (grey) or "none", by the
# colours of the square inside its circle, around the centre at (x, 98).
face() {
  convert "$1" -crop "36x36+$(($2 - 18))+$((HUD_Y - 18))" +repage -depth 8 rgb:- |
    od -An -v -tu1 -w3 | awk 'BEGIN{blue=0; grey=0}
      { mx=$1; if ($2>mx) mx=$2; if ($3>mx) mx=$3; mn=$1; if ($2<mn) mn=$2; if ($3<mn) mn=$3;
        if ($3-$1 > 80 && $3 > 150) blue++; else if (mx-mn < 30 && mn > 90 && mx < 235) grey++ }
      END{ if (blue > 800) print "on"; else if (grey > 800) print "off"; else print "none" }'
}

# Centre "x y" of the ball inside a box, or "none". Lit, the ball is
# white-hot; under a popup's dimming only it is still greyish-light there.
ball_in() { # IMAGE X0 Y0 WIDTH HEIGHT lit|dim
  convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk -v w="$4" -v x0="$2" -v y0="$3" -v mode="$6" 'BEGIN{n=0}
      { hot = mode == "lit" ? ($1>225 && $2>225 && $3>225) : ($1>55 && $2>55 && $3>80)
        if (hot) { i=NR-1; sx+=i%w; sy+=int(i/w); n++ } }
      END{ if (n>=12) printf "%d %d\n", sx/n + x0, sy/n + y0; else print "none" }'
}
ball_in_strip() { ball_in "$1" 0 $PLAY_TOP $STRIP $((PLAY_BOTTOM - PLAY_TOP)) "$2"; }
# The ball resting on the paddle, wherever along it.
ball_on_paddle() { ball_in "$1" 0 700 $W $((PLAY_BOTTOM - 700)) lit; }
# Centre x of the paddle (the longest light run on its line), or "none".
paddle_at() {
  convert "$1" -crop "${W}x1+0+$PADDLE_Y" +repage -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk 'BEGIN{best=0; s=-1}
      { x=NR-1; if ($1+$2+$3 > 450) { if (s<0) s=x; if (x-s+1 > best) {best=x-s+1; bs=s; be=x} } else s=-1 }
      END{ if (best > 60) print int((bs+be)/2); else print "none" }'
}

start_game() {
  "$bin" --data-dir "$work/data" --level 1 --no-audio --ads off --window ${W}x$H 2>>"$work/play.log" &
  game=$!
  wid=$(xdotool search --sync --onlyvisible --name "Brick Breaker" | head -1)
  [[ -n $wid ]] || fail "no window titled Brick Breaker"
  eval "$(xdotool getwindowgeometry --shell "$wid")" # X Y WIDTH HEIGHT
  ((WIDTH == W && HEIGHT == H)) || fail "window is ${WIDTH}x$HEIGHT, not ${W}x$H"
}
click() { # a short tap at window pixel (x, y)
  xdotool mousemove $((X + $1)) $((Y + $2)) mousedown 1
  sleep 0.08
  xdotool mouseup 1
}
# Takes pictures named NAME until CHECK passes on one (at most 5 s).
# CHECK gets the picture's path as its first argument.
poll() { # NAME CHECK [ARGS...]
  local name=$1 i
  shift
  for ((i = 0; i < 25; i++)); do
    shot "$name"
    "$@" "$work/$name.png" && return 0
    sleep 0.2
  done
  return 1
}
# The ball sits full-grown on the paddle: two pictures in a row agree.
ball_ready() {
  local now
  now=$(ball_on_paddle "$1")
  [[ $now != none && $now == "${last_rest:-}" ]] && return 0
  last_rest=$now
  return 1
}
face_is() { [[ $(face "$3" "$1") == "$2" ]]; } # X FACE IMAGE
shown_faces() { [[ $(face "$1" $SOUND_X) != none && $(face "$1" $MUSIC_X) != none ]]; }
in_air() { # the ball well above the paddle, in the strip by the left wall
  local bx by
  read -r bx by <<<"$(ball_in_strip "$1" lit)"
  [[ $bx != none ]] && ((by < PADDLE_Y - 150))
}
paddle_left() { # the paddle still at the left wall, where the launch left it
  local p
  p=$(paddle_at "$1")
  [[ $p != none ]] && ((p < 130))
}

# --- 1. Pause holds the ball, resume lets it go ---------------------------
start_game
last_rest=""
poll rest ball_ready || fail "the ball did not settle on the paddle"
read -r restx _ <<<"$(ball_on_paddle "$work/rest.png")"

# Push the paddle against the left wall and let go: the release launches
# the ball straight up from there. Until the ball is ready a release does
# nothing, so try again.
flying=""
for ((try = 0; try < 4; try++)); do
  xdotool mousemove $((X + restx)) $((Y + PADDLE_Y)) mousedown 1
  for ((x = restx - 40; x > 0; x -= 40)); do
    xdotool mousemove $((X + x)) $((Y + PADDLE_Y))
    sleep 0.04
  done
  xdotool mousemove $((X + 5)) $((Y + PADDLE_Y))
  sleep 0.4
  xdotool mouseup 1
  poll launched in_air && flying=yes && break
done
[[ -n $flying ]] || fail "the ball did not fly up from the left wall"
paddle_left "$work/launched.png" || fail "the paddle is not at the left wall ($(paddle_at "$work/launched.png"))"

click $PAUSE_X $HUD_Y
poll paused pause_card_up || fail "no pause card after the pause button: $(pixel "$work/paused.png" 110 420) at its face"
dimmed "$work/paused.png" || fail "the game is not dimmed under the pause card"
# Once the card has popped in, nothing should move at all.
same() { [[ $(compare -metric AE "$1" "$2" null: 2>&1) == 0 ]]; }
settled() { same "$work/before.png" "$1" || { cp "$1" "$work/before.png"; return 1; }; }
cp "$work/paused.png" "$work/before.png"
poll held1 settled ||
  fail "the paused picture keeps changing (ball at $(ball_in_strip "$work/paused.png" dim), then $(ball_in_strip "$work/held1.png" dim))"
read -r hx1 hy1 <<<"$(ball_in_strip "$work/held1.png" dim)"
[[ $hx1 != none ]] || fail "no ball to be seen while paused"
sleep 0.5
shot held2
read -r hx2 hy2 <<<"$(ball_in_strip "$work/held2.png" dim)"
[[ $hx2 != none ]] || fail "the ball went away while paused"
((hx1 == hx2 && hy1 == hy2)) || fail "the ball moved while paused ($hx1,$hy1 -> $hx2,$hy2)"
pause_card_up "$work/held2.png" || fail "the pause card went away by itself"
echo "paused: ball held at $hx1,$hy1"

click $RESUME_X $RESUME_Y
gone() { ! pause_card_up "$1" && ! dimmed "$1"; }
poll resumed gone || fail "the pause card is still up after resume"
moved_on() {
  local bx by
  read -r bx by <<<"$(ball_in_strip "$1" lit)"
  [[ $bx != none ]] && ((by - hy1 > 30 || hy1 - by > 30))
}
poll moving moved_on || fail "the ball did not fly on after resume (held at $hx1,$hy1)"
paddle_left "$work/moving.png" || fail "the pause or resume press moved the paddle ($(paddle_at "$work/moving.png"))"
read -r mx my <<<"$(ball_in_strip "$work/moving.png" lit)"
echo "resumed: ball at $mx,$my"

# The window going away (as an app sent to the background) pauses the
# level; it stays paused on return, and the back key (Escape) resumes.
xdotool windowunmap --sync "$wid"
sleep 0.3
xdotool windowmap --sync "$wid"
poll away pause_card_up || fail "no pause card after the window was hidden and shown again"
xdotool key --window "$wid" Escape
poll back gone || fail "the pause card is still up after Escape"
poll moving moved_on || fail "the ball did not fly on after Escape"
echo "hidden and back: paused, Escape resumed"

# --- 2. The switches turn off and are saved --------------------------------
[[ $(face "$work/moving.png" $SOUND_X) == on ]] || fail "sound switch is not on at first"
[[ $(face "$work/moving.png" $MUSIC_X) == on ]] || fail "music switch is not on at first"
click $SOUND_X $HUD_Y
poll sound_off face_is $SOUND_X off || fail "the sound switch did not turn grey ($(face "$work/sound_off.png" $SOUND_X))"
[[ $(face "$work/sound_off.png" $MUSIC_X) == on ]] || fail "the sound switch changed the music switch"
click $MUSIC_X $HUD_Y
poll music_off face_is $MUSIC_X off || fail "the music switch did not turn grey ($(face "$work/music_off.png" $MUSIC_X))"
[[ $(face "$work/music_off.png" $SOUND_X) == off ]] || fail "the music switch changed the sound switch"
paddle_left "$work/music_off.png" || fail "a switch press moved the paddle ($(paddle_at "$work/music_off.png"))"
[[ $(ball_in_strip "$work/music_off.png" lit) != none ]] || fail "the ball is not in play after the switch presses"
stop_game
for key in SoundOn MusicOn; do
  value=$("$bin" store get $key --data-dir "$work/data")
  [[ $value == 1 ]] || fail "saved $key after switching off is '$value', not 1"
done
echo "switched off: both saved as 1"

# --- 3. A new start remembers them; sound goes back on -----------------------
start_game
poll reopened shown_faces || fail "no switches on the HUD after the restart"
for x in $SOUND_X $MUSIC_X; do
  [[ $(face "$work/reopened.png" "$x") == off ]] || fail "switch at x $x is not off after the restart"
done
# With the ball ready to launch, a switch press must not launch it.
last_rest=""
poll ready ball_ready || fail "the ball did not settle on the paddle after the restart"
read -r rx ry <<<"$(ball_on_paddle "$work/ready.png")"
click $SOUND_X $HUD_Y
poll sound_on face_is $SOUND_X on || fail "the sound switch did not turn blue again ($(face "$work/sound_on.png" $SOUND_X))"
[[ $(face "$work/sound_on.png" $MUSIC_X) == off ]] || fail "the sound switch turned the music on"
sleep 0.5
shot after
read -r ax ay <<<"$(ball_on_paddle "$work/after.png")"
[[ $ax != none ]] && ((ay > PADDLE_Y - 80 && ax - rx < 5 && rx - ax < 5)) ||
  fail "the switch press moved or launched the ball ($rx,$ry -> $ax,${ay:-})"
stop_game
value=$("$bin" store get SoundOn --data-dir "$work/data")
[[ $value == 0 ]] || fail "saved SoundOn after switching back on is '$value', not 0"
value=$("$bin" store get MusicOn --data-dir "$work/data")
[[ $value == 1 ]] || fail "saved MusicOn changed to '$value' with the sound switch"
keep
echo "PASS"
