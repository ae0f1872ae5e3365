#!/usr/bin/env bash
# A write that fails on a full disk is seen, never silent: the run says so
# on stderr and exits 1 at its end (the bot, a script, a recording cut
# short), and the on-screen notice comes up once per streak of failures.
# The disk is a small tmpfs in a mount namespace of the test's own (root:
# CI runs the suite as root); where none can be made the test is skipped.
set -euo pipefail
bin=$1
if [[ -z ${BB_FULL_DISK_NS:-} ]]; then
  unshare --mount true 2>/dev/null || { echo "skipped: no mount namespace (needs root)"; exit 77; }
  BB_FULL_DISK_NS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/common.bash"
disk=$work/disk
mkdir "$disk"
mount -t tmpfs -o size=1m tmpfs "$disk" || { echo "skipped: cannot mount a tmpfs"; exit 77; }
trap 'umount "$disk"; rm -rf "$work"' EXIT
data=$disk/data

# Progress saved while there is room: level 1 won (the control row's start).
"$bin" --headless --autoplay --seed 1 --data-dir "$data" >/dev/null 2>"$work/err" ||
  fail "a run with room failed: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "a run with room said: $(cat "$work/err")"
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true

cat >"$work/notice.script" <<'EOF2'
wait 0.5
expect shown SaveNotice/Plate
expect text Plate/Text Progress could not be saved: disk full
wait 5
expect hidden SaveNotice/Plate
play
expect shown WinPopup
press GoMap
wait 1
expect scene Map
expect hidden SaveNotice/Plate
quit
EOF2
# name | options | data folder | what the last line on stderr reads
said="brickbreaker: progress could not be saved: disk full ($data/progress.db); what it could not save is lost"
cases=(
  "a win|--headless --autoplay --seed 1|$data|$said"
  "a script, told once|--headless --script $work/notice.script --level 1|$data|$said"
  "a recording|--headless --autoplay --seed 1 --record $disk/run.jsonl|$work/room|--record: the recording could not be written to '$disk/run.jsonl' (disk full); it is cut short"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name options folder line <<<"$row"
  status=0
  # shellcheck disable=SC2086 # the run's options, split on purpose
  "$bin" $options --data-dir "$folder" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 1 ] || fail "$name on a full disk exited $status: $(cat "$work/err")"
  [ "$(tail -1 "$work/err")" = "$line" ] || fail "$name on a full disk said: $(cat "$work/err")"
  ! grep -q "notice.script:" "$work/err" || fail "$name: the script failed: $(cat "$work/err")"
done
# The bot still played and printed its line; the level it won is not saved.
line=$("$bin" --headless --autoplay --seed 1 --data-dir "$data" 2>/dev/null) || true
grep -q '"result":"Won"' <<<"$line" || fail "the bot did not play on a full disk: $line"
[ "$("$bin" store get CurrentLevel --data-dir "$data")" = 2 ] || fail "the saved progress changed"
echo ok
