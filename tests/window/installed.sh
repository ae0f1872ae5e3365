#!/usr/bin/env bash
# The installed game in a real window, as the desktop's menu starts it: the
# build tree installed into a scratch prefix, the program started by name
# from another folder with a fresh player (no data override, no copy of the
# game in the XDG data folders). Its window shows the first level, carries
# the icon, and is the one the desktop entry names; the player's progress
# lands in $XDG_DATA_HOME/brickbreaker, the window's size and place and the
# log of its warnings in $XDG_STATE_HOME/brickbreaker, and the settings of
# an older version, still in the data folder, are read where they lie.
#
#   installed.sh BRICKBREAKER SOURCE_DIR    (run inside xvfb-run)
set -euo pipefail

source "$(dirname "$0")/common.bash" "$@"

cmake --install "$(dirname "$bin")" --prefix "$work/prefix" >"$work/install.log" ||
  fail "cmake --install failed: $(tail -5 "$work/install.log")"
entry=$work/prefix/share/applications/com.brickbreaker.game.desktop
unset BRICKBREAKER_DATA
export PATH="$work/prefix/games:$PATH" XDG_DATA_DIRS=$work/no-data XDG_DATA_HOME=$work/home
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
old_settings=$XDG_DATA_HOME/brickbreaker/settings.toml
mkdir -p "$(dirname "$old_settings")"
printf '[display]\nreduce_motion = "yes"\n' >"$old_settings"
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
W=540 H=960
# A screen on which the first window is 540 x 960 (90 % of its height).
own_screen 1280x1067

# Started as the entry's Exec line says (only the sound and ads kept out
# of the way of the test).
exec_line=$(sed -n 's/^Exec=//p' "$entry")
$exec_line --no-audio --ads off 2>"$work/play.log" &
game=$!
wid=$(xdotool search --sync --onlyvisible --name "Brick Breaker" | head -1)
[[ -n $wid ]] || fail "no window titled Brick Breaker"
sized() {
  eval "$(xdotool getwindowgeometry --shell "$wid")" # X Y WIDTH HEIGHT
  ((WIDTH == W && HEIGHT == H))
}
settles sized || fail "window is ${WIDTH}x$HEIGHT, not ${W}x$H"
# The start screen moves on after 3 s of its own, then the field pops in:
# looked for over a few seconds, not at one moment that a busy machine misses.
rows=0
field_shown() {
  shot installed
  rows=$(brick_rows "$work/installed.png" 60 $((H * 2 / 5)) | wc -l)
  ((rows >= 4))
}
settles field_shown || fail "no brick field in the installed game's window (rows seen: $rows)"

# The desktop ties the window to its entry by the window's class, and
# shows the icon the window carries.
class=$(sed -n 's/^StartupWMClass=//p' "$entry")
# (xprop's answers are read whole before they are searched: grep -q leaving
# a pipe early would fail the writer on a broken pipe, at random.)
wm_class=$(xprop -id "$wid" WM_CLASS)
grep -q "\"$class\"" <<<"$wm_class" || fail "window class is not $class: $wm_class"
# The icon comes after the first frame's set-up, which a busy machine slows.
has_icon() {
  local icon
  icon=$(xprop -id "$wid" _NET_WM_ICON)
  grep -q "Icon (64 x 64)" <<<"$icon"
}
settles has_icon || fail "the window has no 64x64 icon"

stop_game
[[ -f $XDG_DATA_HOME/brickbreaker/progress.db ]] || fail "no progress in \$XDG_DATA_HOME/brickbreaker"
state=$XDG_STATE_HOME/brickbreaker
grep -q "\"width\":$W,\"height\":$H" "$state/window.json" ||
  fail "the window's size was not kept in the state folder: $(ls -R "$work/state" "$work/home")"
[[ ! -e $XDG_DATA_HOME/brickbreaker/window.json ]] || fail "window.json in the data folder"
grep -qF "$old_settings" "$state/brickbreaker.log" ||
  fail "the old settings' warning is not in the log: $(cat "$state/brickbreaker.log" 2>&1)"
[[ -f $old_settings && ! -e $XDG_CONFIG_HOME/brickbreaker/settings.toml ]] ||
  fail "the old settings file was moved"
[[ -z $(ls -A "$work/elsewhere") ]] || fail "the program wrote into its working folder"
echo "installed: $rows brick rows, class $class"
keep
echo "PASS"
