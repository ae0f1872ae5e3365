#!/usr/bin/env bash
# level-info and check-levels through the real command line.
set -euo pipefail
bin=$1
src=$2
source "$(dirname "$0")/common.bash"

# The shipped levels pass.
"$bin" check-levels || fail "check-levels fails on the shipped levels"
"$bin" check-levels --levels-dir "$src/Levels" || fail "check-levels --levels-dir fails"
"$bin" check-levels --strict >/dev/null || fail "the shipped levels have warnings"

# A level that loads but cannot be won: a warning, and a failure with --strict.
mkdir "$work/warned"
{ printf '1\n-30\n100\n200\n300\n'; sed -n '6,$p' "$src/Levels/1"; } >"$work/warned/1"
out=$("$bin" check-levels "$work/warned") || fail "a warning failed check-levels without --strict"
grep -q "/1:2: warning: return limit '-30'" <<<"$out" || fail "no warning: $out"
if "$bin" check-levels --strict "$work/warned" >/dev/null; then fail "--strict passed a warning"; fi

# Level 0 reads as level 1.
info=$("$bin" level-info 0)
grep -q '"LevelNumber":1' <<<"$info" || fail "level 0 not read as 1: $info"
grep -q '"matrix":\[\[' <<<"$info" || fail "no matrix: $info"

# A broken file: the error names the line as an editor counts it (the
# empty line 2 counts).
mkdir "$work/levels"
{
  printf '1\n\n30\n100\n200\n300\n'
  printf '10 10 10 10 10 10 10 10 10 10\n'
  printf '10 10 10\n'
} >"$work/levels/1"
cp "$src/Levels/3" "$work/levels/3" # level 2 is missing
if out=$("$bin" level-info 1 --levels-dir "$work/levels"); then fail "broken level loaded: $out"; fi
grep -q '"line":8' <<<"$out" || fail "wrong line for the short grid line: $out"
grep -q '"error":' <<<"$out" || fail "no error text: $out"

# The same file by path.
if out=$("$bin" level-info "$work/levels/1"); then fail "broken level file loaded: $out"; fi
grep -q '"line":8' <<<"$out" || fail "wrong line by path: $out"

# check-levels reports it precisely, and the missing files.
if out=$("$bin" check-levels "$work/levels"); then fail "check-levels passed a broken folder"; fi
grep -q ':8:' <<<"$out" || fail "check-levels did not name line 8: $out"
printf '%s\n' "$out" | grep -qi 'missing\|no file' || fail "check-levels did not report missing levels: $out"
echo "level tools: all checks passed"
