# Shared start of the window test scripts (sourced, not run): checks the
# arguments and tools, makes the scratch folder and removes it on exit,
# and sets up fail(), which keeps the pictures of a failed run.
#
#   source "$(dirname "$0")/common.bash" "$@"
# sets: bin (the game), src (the source folder), work (scratch), game (pid
# of the running game, killed on exit when set).
#
# Scripts that check the game itself start it with "--ads off": no banner
# or interstitial then covers what they look at.

usage="usage: $(basename "$0") BRICKBREAKER SOURCE_DIR    (run inside xvfb-run)"
bin=${1:?$usage}
src=${2:?$usage}
[[ -x $bin ]] || { echo "not executable: $bin" >&2; exit 1; }
[[ -n ${DISPLAY:-} ]] || { echo "no DISPLAY: run under xvfb-run" >&2; exit 1; }
for tool in xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/bootstrap installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
game=""
screen=""
cleanup() {
  [[ -n $game ]] && kill "$game" 2>/dev/null || true
  [[ -n $screen ]] && kill "$screen" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# The rest of the script on a screen of its own: WxH (the window's first
# size follows the screen's height).
own_screen() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
  screen=$!
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
  [[ -s $work/display ]] || fail "no screen of $1"
  export DISPLAY=:$(cat "$work/display")
}
keep() { # keeps the pictures and logs of a failed run next to the build
  local dest=${BB_WINDOW_TEST_KEEP:-}
  [[ -n $dest ]] && mkdir -p "$dest" && cp "$work"/*.png "$work"/*.log "$dest"/ 2>/dev/null || true
}
fail() {
  trap - ERR
  echo "FAIL: $*" >&2
  # What the game said, which the scratch folder would take away with it.
  local log
  for log in "$work"/*.log; do
    [[ -s $log ]] || continue
    echo "--- $(basename "$log") (last lines)" >&2
    tail -20 "$log" >&2
  done
  keep
  [[ -n ${BB_WINDOW_TEST_KEEP:-} ]] && echo "pictures and logs kept in $BB_WINDOW_TEST_KEEP" >&2
  exit 1
}
# A command that fails where the script did not expect it says so too
# (also inside functions).
set -o errtrace
trap 'fail "line $LINENO: \"$BASH_COMMAND\" exited $?"' ERR

# Waits until the command succeeds, trying every 0.1 s for up to 20 s (a
# loaded machine is slow, never wrong); false if it never does.
settles() {
  local i
  for ((i = 0; i < 200; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Under the address sanitizer, leaks inside the system's desktop libraries
# (D-Bus and X, which SDL starts) are theirs, not the game's.
printf 'leak:libdbus-1.so\nleak:libX11.so\nleak:libxcb.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# Level N in a resource root of the test's own ($work/root, with the game's
# settings, used through BRICKBREAKER_DATA): RETURNS returns to spare, star
# scores 5, 10 and 15, then the grid lines given (top row first; the rest
# of the field empty).
level() { # N RETURNS GRID-LINE...
  local n=$1 returns=$2
  shift 2
  mkdir -p "$work/root/Levels"
  [[ -d $work/root/scenes ]] || cp -r "$src/scenes" "$work/root/"
  { printf '%s\n%s\n5\n10\n15\n' "$n" "$returns"; printf '%s\n' "$@"; } >"$work/root/Levels/$n"
  export BRICKBREAKER_DATA=$work/root
}
EMPTY_ROW="00 00 00 00 00 00 00 00 00 00"

# "R G B" of one pixel of a picture.
pixel() { convert "$1" -crop "1x1+$2+$3" +repage -depth 8 rgb:- | od -An -v -tu1 | tr -s ' '; }
# "R G B" of every pixel of row y (x from 0), one pixel a line; $W is the
# picture's width.
row() { convert "$1" -crop "${W}x1+0+$2" +repage -depth 8 rgb:- | od -An -v -tu1 -w3; }
# Rows between y0 and y1 in which at least 9 of the 10 column centres show
# a saturated colour (a brick), for a play area $W = 540 pixels wide.
brick_rows() {
  local img=$1 y0=$2 y1=$3 y n
  for ((y = y0; y < y1; y += 3)); do
    n=$(row "$img" "$y" | awk 'BEGIN{n=0} { x=NR-1; if ((x-27)%54==0) {
          mx=$1; if ($2>mx) mx=$2; if ($3>mx) mx=$3; mn=$1; if ($2<mn) mn=$2; if ($3<mn) mn=$3;
          if (mx > 120 && mx-mn > 60) n++ } } END{print n}')
    if ((n >= 9)); then echo "$y"; fi
  done
}
# A picture of the game's window ($wid) as $work/NAME.png.
shot() { import -window "$wid" "$work/$1.png"; }
# Closes the window as a desktop does and checks that the game ended well
# (its output goes to $work/play.log).
stop_game() {
  kill -TERM "$game"
  local status=0
  wait "$game" || status=$?
  game=""
  ((status == 0)) || fail "the game did not close cleanly (exit $status): $(tail -5 "$work/play.log")"
}
