#!/usr/bin/env bash
# The data folder in a real window under Xvfb: a window game holds its
# folder alone (a second game, headless or in a window, is refused with
# the holder's pid), and on a full disk a short notice says that the
# progress could not be saved, over the level, while play goes on under
# it. The disk is a small tmpfs in a mount namespace of the test's own
# (root; skipped where none can be made).
#
#   data_folder.sh BRICKBREAKER SOURCE_DIR    (run inside xvfb-run)
set -euo pipefail
if [[ -z ${BB_DATA_FOLDER_NS:-} ]] && unshare --mount true 2>/dev/null; then
  BB_DATA_FOLDER_NS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi

source "$(dirname "$0")/common.bash" "$@"
level 1 30 "00 00 00 00 00 00 00 00 00 10"

# --- One game per folder ---------------------------------------------------------
"$bin" --level 1 --data-dir "$work/shared" --no-audio --ads off --window 540x960 \
  >"$work/play.log" 2>&1 &
game=$!
wid=$(xdotool search --sync --onlyvisible --name "Brick Breaker" | head -1)
for second in "--headless --autoplay" "--level 1 --no-audio"; do
  status=0
  # shellcheck disable=SC2086 # the run's options, split on purpose
  "$bin" $second --data-dir "$work/shared" >/dev/null 2>"$work/err" || status=$?
  ((status == 1)) || fail "$second beside the window exited $status: $(cat "$work/err")"
  grep -qx "brickbreaker: already running on this data folder (pid $game): $work/shared" \
    "$work/err" || fail "$second: $(cat "$work/err")"
done
stop_game
"$bin" --headless --autoplay --data-dir "$work/shared" >/dev/null 2>"$work/err" ||
  fail "the folder was not free after the window closed: $(cat "$work/err")"

# --- A full disk ---------------------------------------------------------------
if [[ -z ${BB_DATA_FOLDER_NS:-} ]]; then
  echo "skipped the full disk: no mount namespace (needs root)"
  exit 0
fi
disk=$work/disk
mkdir "$disk"
mount -t tmpfs -o size=1m tmpfs "$disk" || fail "cannot mount a tmpfs"
trap 'umount "$disk"; cleanup' EXIT
"$bin" --headless --autoplay --data-dir "$disk/data" >/dev/null || fail "no progress to start from"
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true

cat >"$work/full.script" <<EOF2
wait 1
expect shown SaveNotice/Plate
expect text Plate/Text Progress could not be saved: disk full
screenshot $work/notice.png
wait 1.6
expect shown SaveNotice/Plate
tap 0.5 0.17
wait 0.5
screenshot $work/playing.png
wait 2
expect hidden SaveNotice/Plate
screenshot $work/gone.png
quit
EOF2
status=0
"$bin" --script "$work/full.script" --level 1 --data-dir "$disk/data" --no-audio --ads off \
  --window 540x960 >"$work/full.out" 2>"$work/full.err" || status=$?
((status == 1)) || fail "a run on a full disk exited $status: $(cat "$work/full.err")"
grep -qx "brickbreaker: progress could not be saved: disk full ($disk/data/progress.db); what it could not save is lost" \
  "$work/full.err" || fail "the run said: $(cat "$work/full.err")"
! grep -q "full.script:" "$work/full.err" || fail "the script failed: $(cat "$work/full.err")"

# The notice's plate, dark across the top of the field, and gold text on it;
# gone again after its few seconds.
gold_in_row() { row "$1" "$2" | awk '$1 > 200 && $2 > 160 && $3 < 140 {n++} END {print n + 0}'; }
W=540
notice_row=165 # the plate's middle: 330 of 1920 reference units from the top
(($(gold_in_row "$work/notice.png" "$notice_row") > 20)) || fail "no notice text in the picture"
(($(gold_in_row "$work/gone.png" "$notice_row") < 5)) || fail "the notice is still in the picture"
# A tap on the notice itself launched the ball: it takes no taps, play goes on.
ball() { # the ball, drawn resting on the paddle's top (y 833)
  local r g b
  read -r r g b <<<"$(pixel "$1" 270 819)"
  ((r > 180 && g > 180 && b > 180))
}
ball "$work/notice.png" || fail "no ball on the paddle before the tap"
ball "$work/playing.png" && fail "the tap on the notice did not launch the ball"
echo ok
