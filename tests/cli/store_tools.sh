#!/usr/bin/env bash
# The store tools and the data folder through the real command line: folders
# that are missing or oddly named, a pipe in place of the store, a write cut
# off by a crash, and a read-only folder holding one.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A level that does not end within a second: CurrentLevel stays where it is put.
park_at() { "$bin" --headless --autoplay --level "$1" --max-seconds 1 --data-dir "$2" >/dev/null; }

# The files a kill in the middle of a write leaves: the store partly changed
# (the write spills out of SQLite's small cache) and the journal that takes
# it back. sqlite3 kills itself while the write is open.
cut_off_write() {
  # The subshell waits for sqlite3, so that its word on the kill goes to /dev/null.
  local status
  status=$( (
    sqlite3 "$1" >/dev/null <<'SQL'
PRAGMA cache_size = 2;
BEGIN IMMEDIATE;
UPDATE entries SET value = 99 WHERE key = 'CurrentLevel';
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)
  INSERT INTO entries SELECT 'filler' || i, 'text', hex(randomblob(100)) FROM n;
.shell kill -9 $PPID
SQL
    echo $?
  ) 2>/dev/null)
  [ "$status" -eq 137 ] || fail "sqlite3 was not killed mid-write (status $status)"
  [ -s "$1-journal" ] || fail "no journal left by the cut-off write"
}

# --- Folders that are missing, empty or oddly named -----------------------------

status=0
"$bin" store dump --data-dir "$work/none" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "store dump of a missing folder exited $status"
grep -q "no data folder $work/none" "$work/err" || fail "missing folder not said: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "store dump of a missing folder printed: $(cat "$work/out")"
[ ! -e "$work/none" ] || fail "store dump created the folder"
status=0
"$bin" store get CurrentLevel --data-dir "$work/none" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && grep -q "no data folder" "$work/err" || fail "store get of a missing folder"

for args in "--headless --autoplay" "store dump" "store get Gold"; do
  status=0
  # shellcheck disable=SC2086
  "$bin" $args --data-dir "" >/dev/null 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "$args --data-dir '' exited $status"
  grep -q -- "--data-dir: an empty folder name" "$work/err" || fail "$args: $(cat "$work/err")"
done

# Paths are paths: SQLite never reads a folder named like a URI as one.
(
  cd "$work"
  park_at 3 'file:uri?mode=memory'
  [ -f "$work/file:uri?mode=memory/progress.db" ] || fail "the file: folder holds no progress.db"
  [ "$("$bin" store get CurrentLevel --data-dir 'file:uri?mode=memory')" = 3 ] ||
    fail "progress in the file: folder was not kept"
)

# --- store set and store delete ------------------------------------------------------

d=$work/set
"$bin" store set Gold 12 --data-dir "$d" || fail "store set Gold 12"
[ "$("$bin" store get Gold --data-dir "$d")" = 12 ] || fail "Gold was not saved"
"$bin" store set bonusday "12/31/2026 11:59:59 PM" --text --data-dir "$d" || fail "store set --text"
"$bin" store dump --data-dir "$d" | grep -q '"bonusday": "12/31/2026 11:59:59 PM"' ||
  fail "the text was not saved as a text"
for bad in abc 0x10 99999999999 ""; do
  status=0
  "$bin" store set Gold "$bad" --data-dir "$d" 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "store set Gold '$bad' exited $status"
  grep -q "is not a 32-bit whole number" "$work/err" || fail "no reason for '$bad'"
done
[ "$("$bin" store get Gold --data-dir "$d")" = 12 ] || fail "a refused value changed Gold"
"$bin" store delete Gold --data-dir "$d" || fail "store delete Gold"
if "$bin" store get Gold --data-dir "$d" 2>/dev/null; then fail "Gold is still there"; fi
status=0
"$bin" store delete Gold --data-dir "$d" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && grep -q "nothing was deleted" "$work/err" || fail "deleting an absent key"

# While a game runs on the folder the progress cannot be changed (the game
# would write its own values over the change); reading it can.
"$bin" --headless --autoplay --levels 100000 --data-dir "$work/running" >/dev/null 2>&1 &
game=$!
for _ in $(seq 100); do [ -e "$work/running/progress.db" ] && break; sleep 0.1; done
status=0
"$bin" store set Gold 7 --data-dir "$work/running" 2>"$work/err" || status=$?
"$bin" store dump --data-dir "$work/running" >/dev/null || fail "dump beside a running game"
kill "$game"
wait "$game" 2>/dev/null || true
[ "$status" -eq 1 ] || fail "store set beside a running game exited $status"
grep -q "the game is running on this data folder; close the game first" "$work/err" ||
  fail "no reason beside a running game: $(cat "$work/err")"
"$bin" store set Gold 7 --data-dir "$work/running" || fail "store set after the game closed"
[ "$("$bin" store get Gold --data-dir "$work/running")" = 7 ] || fail "Gold 7 was not saved"

# --- Not a file ---------------------------------------------------------------------

mkdir "$work/pipe"
mkfifo "$work/pipe/progress.db"
status=0
timeout 20 "$bin" store dump --data-dir "$work/pipe" >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "store dump of a pipe exited $status"
grep -q "named pipe" "$work/err" || fail "the pipe was not named: $(cat "$work/err")"
status=0
timeout 60 "$bin" --headless --autoplay --level 1 --max-seconds 1 --data-dir "$work/pipe" \
  >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "the game did not play beside a pipe (exit $status)"
grep -q "progress.db (it is a named pipe, not a file); it is left untouched" "$work/err" ||
  fail "the game did not say why: $(cat "$work/err")"
[ -p "$work/pipe/progress.db" ] || fail "the pipe was moved or replaced"

# --- A write cut off by a crash -------------------------------------------------

park_at 7 "$work/crash"
cut_off_write "$work/crash/progress.db"
before=$(md5sum "$work/crash/progress.db" "$work/crash/progress.db-journal")
dump=$("$bin" store dump --data-dir "$work/crash") || fail "store dump after a crash failed"
grep -q '"CurrentLevel": 7' <<<"$dump" || fail "dump after a crash: $dump"
grep -q filler && fail "dump shows the cut-off write: $dump" <<<"$dump"
[ "$("$bin" store get CurrentLevel --data-dir "$work/crash")" = 7 ] || fail "store get after a crash"
[ "$(md5sum "$work/crash/progress.db" "$work/crash/progress.db-journal")" = "$before" ] ||
  fail "the tools changed the files of the crashed store"

# The same in a folder the game cannot write to: the tools and the game read
# the committed progress (root writes anywhere, so the reader is nobody then).
park_at 7 "$work/ro"
cut_off_write "$work/ro/progress.db"
chmod 755 "$work"
chmod 555 "$work/ro"
chmod 444 "$work/ro/"*
as_reader=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "store tools: all checks passed (read-only folder skipped)"; exit 0; }
  as_reader=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
[ "$("${as_reader[@]}" "$bin" store get CurrentLevel --data-dir "$work/ro")" = 7 ] ||
  fail "store get in a read-only folder after a crash"
line=$(HOME=/tmp XDG_DATA_HOME=/tmp "${as_reader[@]}" "$bin" --headless --autoplay \
  --max-seconds 1 --data-dir "$work/ro" 2>"$work/err") || fail "the game failed: $(cat "$work/err")"
grep -q '"level":7,' <<<"$line" || fail "a read-only folder played another level: $line"
grep -q "playing with the saved progress" "$work/err" || fail "no word on saving: $(cat "$work/err")"
echo "store tools: all checks passed"
