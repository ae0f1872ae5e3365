#!/usr/bin/env bash
# Runs that are not a player at the window leave the player's folder as it
# was: headless runs (the help's own example among them) and replays play
# in a scratch folder of their own, removed at the end (as --help and the
# manual say); a replay given a folder that holds progress refuses it
# unless --replay-over, which keeps that progress aside.
set -euo pipefail
bin=$1
source "$(dirname "$0")/common.bash"
export XDG_DATA_HOME=$work/home TMPDIR=$work/tmp
player=$XDG_DATA_HOME/brickbreaker
mkdir -p "$TMPDIR"
# The player's folder, every file's name and bytes.
snapshot() { (cd "$player" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }

# The player has progress of their own (level 9 next), made where it would be.
"$bin" --headless --autoplay --level 9 --max-seconds 1 --data-dir "$player" >/dev/null
"$bin" --headless --autoplay --levels 2 --seed 5 --level 1 --data-dir "$work/rec" \
  --record "$work/rec.jsonl" >"$work/rec.txt"
printf 'wait 3\nexpect scene Game\nquit\n' >"$work/map.script"
before=$(snapshot)

# name | options (none names a data folder)
cases=(
  "help's example|--headless --autoplay --levels 5 --seed 3"
  "script|--headless --script $work/map.script"
  "recorded bot|--headless --autoplay --seed 2 --record $work/again.jsonl"
  "replay|--headless --replay $work/rec.jsonl"
)
for row in "${cases[@]}"; do
  name=${row%%|*}
  # shellcheck disable=SC2086 # the run's options, split on purpose
  "$bin" ${row#*|} >"$work/out" 2>"$work/err" || fail "$name failed: $(cat "$work/err")"
  [ "$(snapshot)" = "$before" ] || fail "$name changed the player's folder"
  [ -z "$(ls -A "$TMPDIR")" ] || fail "$name left its scratch folder: $(ls "$TMPDIR")"
done
cmp -s "$work/rec.txt" "$work/out" || fail "the replay printed: $(cat "$work/out")"
[ "$("$bin" store get CurrentLevel)" = 9 ] || fail "the player's next level moved"

# Stopped as a desktop stops it, a headless run still takes its scratch folder away.
"$bin" --headless --autoplay --levels 400 >/dev/null 2>&1 &
bot=$!
for _ in $(seq 500); do [ -n "$(ls -A "$TMPDIR")" ] && break; sleep 0.01; done
sleep 0.3
kill -TERM "$bot"
status=0
wait "$bot" || status=$?
[ "$status" -eq 143 ] || fail "the stopped run exited $status"
[ -z "$(ls -A "$TMPDIR")" ] || fail "the stopped run left its scratch folder: $(ls "$TMPDIR")"

# A replay into a folder given: an empty one is used and kept.
"$bin" --headless --replay "$work/rec.jsonl" --data-dir "$work/kept" >/dev/null ||
  fail "the replay into an empty folder failed"
[ "$("$bin" store dump --data-dir "$work/kept")" = "$("$bin" store dump --data-dir "$work/rec")" ] ||
  fail "the kept folder does not hold the replay's progress"

# ... one holding progress is refused, and left as it was ...
before=$(snapshot)
status=0
"$bin" --headless --replay "$work/rec.jsonl" --data-dir "$player" >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "a replay over the player's progress exited $status"
grep -q "holds progress already.*--replay-over" "$work/err" || fail "refused as: $(cat "$work/err")"
[ "$(snapshot)" = "$before" ] || fail "the refused replay changed the folder"

# ... unless --replay-over: the progress is kept aside, the replay's takes its place.
"$bin" --headless --replay "$work/rec.jsonl" --data-dir "$player" --replay-over >/dev/null \
  2>"$work/err" || fail "--replay-over failed: $(cat "$work/err")"
grep -q "is kept as .*progress.db.before-replay-" "$work/err" || fail "no word of the old progress"
aside=$(ls "$player"/progress.db.before-replay-*)
mkdir "$work/aside" && cp "$aside" "$work/aside/progress.db"
[ "$("$bin" store get CurrentLevel --data-dir "$work/aside")" = 9 ] || fail "the kept progress is not the player's"
[ "$("$bin" store dump)" = "$("$bin" store dump --data-dir "$work/rec")" ] ||
  fail "the replay over the folder did not start from its recording"

# --replay-over only with a folder given, and only for a replay.
for args in "--headless --replay $work/rec.jsonl --replay-over" "--headless --autoplay --replay-over --data-dir $work/x"; do
  status=0
  # shellcheck disable=SC2086
  "$bin" $args >/dev/null 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "$args: exit $status"
  grep -q -- "--replay-over goes with" "$work/err" || fail "$args: $(cat "$work/err")"
done
# The help and the manual say where a headless run plays.
for page in --help --man-page; do
  "$bin" $page | tr -s ' \n' ' ' | sed 's/\\-/-/g' >"$work/page"
  grep -q "headless runs and replays play in a scratch folder of their own, removed at the end" \
    "$work/page" || fail "$page does not say where headless runs play"
  grep -q "in a scratch folder: the player's progress is left as it is" "$work/page" ||
    fail "$page's example does not say where it plays"
done
echo ok
