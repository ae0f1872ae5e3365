#!/usr/bin/env bash
# Without Xvfb the real-window tests cannot run, and the build says so
# instead of leaving them out unseen: configuring with no xvfb-run warns
# with the way to install it, and the suite holds a window test that fails
# with that reason; -DBB_WINDOW_TESTS=OFF leaves them out on purpose.
set -euo pipefail
src=$2
source "$(dirname "$0")/common.bash"

configure() { # FOLDER OPTIONS...
  local dir=$1
  shift
  cmake -S "$src" -B "$dir" -G Ninja "$@" >"$dir.out" 2>&1 || fail "configure failed: $(tail -5 "$dir.out")"
}
reason="xvfb-run not found: the real-window tests cannot run"

configure "$work/none" -DXVFB_RUN="$work/no/xvfb-run"
grep -q "$reason" "$work/none.out" || fail "configure said nothing of Xvfb: $(cat "$work/none.out")"
grep -q "CMake Warning" "$work/none.out" || fail "the missing Xvfb is not a warning"
(cd "$work/none" && ctest -N) >"$work/list"
grep -q "window.xvfb_missing" "$work/list" || fail "no failing window test: $(cat "$work/list")"
! grep -q "window.game_window" "$work/list" || fail "window tests listed without Xvfb"
status=0
(cd "$work/none" && ctest -L window --output-on-failure) >"$work/run" 2>&1 || status=$?
((status != 0)) || fail "the window tests passed without Xvfb"
grep -q "$reason" "$work/run" || fail "the failing test does not say why: $(cat "$work/run")"

configure "$work/off" -DXVFB_RUN="$work/no/xvfb-run" -DBB_WINDOW_TESTS=OFF
(cd "$work/off" && ctest -N) >"$work/list"
! grep -q "window\." "$work/list" || fail "window tests listed with BB_WINDOW_TESTS=OFF"
grep -q "Real-window tests left out (BB_WINDOW_TESTS=OFF)" "$work/off.out" ||
  fail "leaving them out is not said"
echo "window tests without Xvfb: said at configure, failed in the suite"
