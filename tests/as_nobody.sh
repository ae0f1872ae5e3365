#!/usr/bin/env bash
# Cases about file rights mean nothing to root, who reads and writes every
# file: run as root (as CI does) they skip themselves. This runs them again
# as the unprivileged user nobody (setpriv), so that they run everywhere; a
# case that still skips there, or no case at all, fails. Under a user other
# than root they already ran in the suite, and this ends skipped (77).
#   as_nobody.sh TEST_PROGRAM GTEST_FILTER
set -euo pipefail
tests=$1 filter=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
if [ "$(id -u)" -ne 0 ]; then
  echo "running as $(id -un): these cases ran in the suite already"
  exit 77
fi
command -v setpriv >/dev/null || fail "setpriv (util-linux) is missing"
uid=$(id -u nobody) || fail "there is no user nobody"
gid=$(id -g nobody)
as_nobody() { setpriv --reuid="$uid" --regid="$gid" --clear-groups "$@"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/home" "$work/tmp"
chown "$uid:$gid" "$work/home" "$work/tmp"
# The test program where nobody can run it, whatever folder holds the build.
bin=$tests
if ! as_nobody test -x "$tests"; then
  cp "$tests" "$work/bb_tests"
  chmod 755 "$work/bb_tests"
  bin=$work/bb_tests
fi
status=0
HOME=$work/home XDG_DATA_HOME=$work/home/share TMPDIR=$work/tmp \
  as_nobody "$bin" --gtest_filter="$filter" >"$work/out" 2>&1 || status=$?
cat "$work/out"
((status == 0)) || fail "the cases failed as nobody (status $status)"
! grep -q '^\[  SKIPPED \]' "$work/out" || fail "cases skipped as nobody"
grep -q '^\[  PASSED  \] [1-9]' "$work/out" || fail "no case ran for '$filter'"
echo "as nobody: $(grep -c '^\[       OK \]' "$work/out") cases passed"
