#!/usr/bin/env bash
# Recordings and replays through the real command line, headless: one
# autoplay recording replayed twice gives the bot's lines and the same
# progress both times; a scripted run with rewarded videos, a day passing
# and a timed-out level replays exactly; a replay starts from its
# recording's progress whatever the data folder held (--replay-over: kept aside); other
# versions and physics, broken lines, trimmed and diverging recordings.
set -euo pipefail
bin=$1
source "$(dirname "$0")/common.bash"
dump() { "$bin" store dump --data-dir "$1"; }

# --- One autoplay recording, replayed twice ---------------------------------------
"$bin" --headless --autoplay --levels 3 --seed 5 --level 1 --data-dir "$work/played" \
  --record "$work/autoplay.jsonl" >"$work/played.txt"
[ "$(wc -l <"$work/played.txt")" -eq 3 ] || fail "expected 3 lines: $(cat "$work/played.txt")"
head -1 "$work/autoplay.jsonl" | grep -q '"recording":1,"game":"brickbreaker","version":"[^"]*","physics":"box2d-2.2.1",' ||
  fail "no header naming the physics: $(head -c 300 "$work/autoplay.jsonl")"
for run in first second; do
  "$bin" --headless --replay "$work/autoplay.jsonl" --data-dir "$work/$run" >"$work/$run.txt" ||
    fail "$run replay failed"
  cmp -s "$work/played.txt" "$work/$run.txt" || fail "$run replay printed: $(cat "$work/$run.txt")"
  [ "$(dump "$work/$run")" = "$(dump "$work/played")" ] || fail "$run replay's progress differs"
done

# --- A script with videos, the wall clock and the bot, replayed ----------------------
mkdir -p "$work/root/Levels"
cp -r "$2/scenes" "$work/root/"
for n in 1 2; do
  { printf '%s\n30\n5\n10\n15\n' "$n"; echo "00 00 00 00 00 00 00 00 00 10"; } >"$work/root/Levels/$n"
done
cat >"$work/flow.script" <<'EOF'
wait 2.5
tap 0.5 0.6
drag 0.5 0.85 0.02 0.85 0.3
wait 6
wait 1
press ShowRewarded
wait 6
press AgainLevel
clock +86400
play
press NextLevel
EOF
BRICKBREAKER_DATA=$work/root "$bin" --headless --script "$work/flow.script" --level 1 \
  --ads fill=1,delay=0.2 --data-dir "$work/scripted" --record "$work/scripted.jsonl"
grep -q '\["ad",' "$work/scripted.jsonl" || fail "the video's close is not recorded"
grep -q '\["clock",86400' "$work/scripted.jsonl" || fail "the clock's jump is not recorded"
BRICKBREAKER_DATA=$work/root "$bin" --headless --replay "$work/scripted.jsonl" \
  --data-dir "$work/rescripted" >"$work/rescripted.txt" || fail "the scripted run did not replay"
[ "$(dump "$work/rescripted")" = "$(dump "$work/scripted")" ] || fail "scripted replay's progress differs"
grep -c '"event":"VideoReward"' "$work/rescripted/analytics-app.jsonl" >/dev/null ||
  fail "no video in the replay"
# The clock replayed: the win's event is as late as the recording's.
[ "$(grep -o '"time":"[^"]*","event":"level_up"' "$work/rescripted/analytics-app.jsonl" | cut -c9-18)" = \
  "$(grep -o '"time":"[^"]*","event":"level_up"' "$work/scripted/analytics-app.jsonl" | cut -c9-18)" ] ||
  fail "the replayed wall clock differs"

# --- Timed-out levels print their lines in the replay too ------------------------------
"$bin" --headless --autoplay --levels 2 --max-seconds 3 --seed 2 --level 1 --data-dir "$work/t" \
  --record "$work/timeout.jsonl" >"$work/t.txt"
"$bin" --headless --replay "$work/timeout.jsonl" --data-dir "$work/t2" >"$work/t2.txt"
cmp -s "$work/t.txt" "$work/t2.txt" || fail "timeouts replayed as: $(cat "$work/t2.txt")"
grep -c '"result":"Timeout"' "$work/t2.txt" | grep -qx 2 || fail "expected two Timeout lines"
# A Timeout says what it is: the bricks and returns left, and how long since
# the last brick broke (within the 3 seconds it had).
grep -Eq '"result":"Timeout".*"bricksNumber":[1-9][0-9]*,.*"since_last_brick":[0-3](\.[0-9]+)?}' \
  "$work/t.txt" || fail "a Timeout line without its bricks: $(cat "$work/t.txt")"

# --- The replay starts from the recording's progress ------------------------------------
"$bin" --headless --autoplay --level 4 --seed 1 --data-dir "$work/other" >/dev/null
"$bin" --headless --replay "$work/autoplay.jsonl" --data-dir "$work/other" --replay-over >/dev/null \
  2>"$work/err"
grep -q "is kept as .*progress.db.before-replay-" "$work/err" || fail "no word of the old progress: $(cat "$work/err")"
ls "$work/other"/progress.db.before-replay-* >/dev/null || fail "the old progress is gone"
[ "$(dump "$work/other")" = "$(dump "$work/played")" ] || fail "the replay did not start from its recording"

# --- Refused, trimmed, diverging ------------------------------------------------------------
expect() { # CODE TEXT FILE
  local got=0
  "$bin" --headless --replay "$3" --data-dir "$work/x" >/dev/null 2>"$work/err" || got=$?
  [ "$got" -eq "$1" ] || fail "$3: exit $got, expected $1: $(cat "$work/err")"
  grep -qF -- "$2" "$work/err" || fail "$3: no '$2' in: $(cat "$work/err")"
}
sed '1s/"version":"[^"]*"/"version":"0.0.1"/' "$work/autoplay.jsonl" >"$work/old.jsonl"
expect 2 "recorded by version 0.0.1 of the game" "$work/old.jsonl"
"$bin" --headless --replay "$work/old.jsonl" --replay-anyway --data-dir "$work/anyway" >/dev/null ||
  fail "--replay-anyway refused"
# Another physics, and one from before the header named it (Box2D 2.4.1).
sed '1s/"physics":"[^"]*"/"physics":"box2d-3.0.0"/' "$work/autoplay.jsonl" >"$work/physics.jsonl"
expect 2 "recorded on the physics box2d-3.0.0, this game runs box2d-2.2.1" "$work/physics.jsonl"
sed '1s/"physics":"[^"]*",//' "$work/autoplay.jsonl" >"$work/unnamed.jsonl"
expect 2 "recorded on the physics box2d-2.4.1, this game runs box2d-2.2.1" "$work/unnamed.jsonl"
"$bin" --headless --replay "$work/unnamed.jsonl" --replay-anyway --data-dir "$work/anyway2" >/dev/null ||
  fail "--replay-anyway refused another physics"
sed '1s/"recording":1/"recording":7/' "$work/autoplay.jsonl" >"$work/future.jsonl"
expect 2 "future.jsonl:1: expected a recording of format 1, found format 7" "$work/future.jsonl"
sed '3s/.*/{"step":99,"dt":0.1}/' "$work/autoplay.jsonl" >"$work/gap.jsonl"
expect 2 "gap.jsonl:3: expected step " "$work/gap.jsonl"
sed '4s/.*/not json/' "$work/autoplay.jsonl" >"$work/broken.jsonl"
expect 2 "broken.jsonl:4: expected one JSON object, found 'not json'" "$work/broken.jsonl"
: >"$work/empty.jsonl"
expect 2 "empty.jsonl:1: expected a recording's header" "$work/empty.jsonl"
expect 2 "--replay: cannot read" "$work/none.jsonl"
# Hostile lines: refused with their line, never a crash or a replay of days.
header=$(head -1 "$work/autoplay.jsonl")
deep=$(printf '%*s' 100000 '' | tr ' ' '[')$(printf '%*s' 100000 '' | tr ' ' ']')
while IFS='|' read -r name line message; do
  [ "$name" = deep ] && line=$deep
  printf '%s\n%s\n' "$header" "$line" >"$work/$name.jsonl"
  expect 2 "$name.jsonl:2: $message" "$work/$name.jsonl"
done <<'EOF'
huge|{"step":1,"dt":1e400}|expected one JSON object, found '{"step":1,"dt":1e400}'
deep|-|expected at most 16 levels of [ and {, found more
count|{"step":1,"dt":0.016,"count":1000000000000000}|expected at most 100000000 steps in all, found 1000000000000000 more from step 1
dt|{"step":1,"dt":1e30}|expected a step time from 0 to 604800 seconds, found 1e+30
jump|{"step":1,"dt":0.016,"events":[["clock",1e300]]}|expected seconds within 221845392000 either way, found 1e+300
back|{"step":1,"dt":0.016,"events":[["clock",-5]]}|expected the clock to jump ahead, found ["clock",-5]
past9000|{"step":1,"dt":0.016,"events":[["clock",221000000000]]}|expected the wall clock to stay from 1970 to 9000, found it taken to 9000 or later
finger|{"step":1,"dt":0.016,"events":[["down",1e30,1,1]]}|expected a finger from 0 to 64, found 1e+30
point|{"step":1,"dt":0.016,"events":[["down",0,1e30,1]]}|expected a coordinate within 1000000 either way, found 1e+30
events|{"step":1,"dt":0.016,"events":{"a":1}}|expected the events as a list, found {"a":1}
EOF
sed '1s/"wall_clock":[0-9.e+]*/"wall_clock":1e300/' "$work/autoplay.jsonl" >"$work/clock.jsonl"
expect 2 "clock.jsonl:1: expected a wall clock from 1970 to 9000, found 1e+300" "$work/clock.jsonl"
sed '1s/"store":{/"store":{"Gold":99999999999,/' "$work/autoplay.jsonl" >"$work/gold.jsonl"
expect 2 "gold.jsonl:1: expected a 32-bit whole number for the store's 'Gold', found 99999999999" \
  "$work/gold.jsonl"
# --- A daily-bonus claim replays in the time zone it was made in -------------------------
# "bonusday" is kept in local time: a replay elsewhere reads the clock as the
# recording did, and keeps the recording's zone whatever the machine's.
"$bin" store set newPlayer 1 --data-dir "$work/zone" >/dev/null
cat >"$work/claim.script" <<'EOF'
wait 3.5
expect scene Map
press ShowHideDailyBonus
press WatchVideo
wait 7
expect store day1 1
expect store bonusday 2026-06-16 08:00:09
quit
EOF
TZ=America/New_York "$bin" --headless --script "$work/claim.script" --now 2026-06-15T08:00:00 \
  --ads fill=1,delay=0.2 --data-dir "$work/zone" --record "$work/zone.jsonl" >/dev/null ||
  fail "the claim in New York failed"
head -1 "$work/zone.jsonl" | grep -qF '"time_zone":"America/New_York"' ||
  fail "no time zone in the header: $(head -c 400 "$work/zone.jsonl")"
for zone in Asia/Tokyo UTC0 America/New_York; do
  TZ=$zone "$bin" --headless --replay "$work/zone.jsonl" --data-dir "$work/zone-$zone" \
    >/dev/null 2>"$work/err" || fail "the claim replayed under $zone: $(cat "$work/err")"
done
[ "$(TZ=Asia/Tokyo "$bin" store get bonusday --data-dir "$work/zone-Asia/Tokyo")" = "2026-06-16 08:00:09" ] ||
  fail "bonusday not kept in the recording's local time"
sed '1s|"time_zone":"[^"]*"|"time_zone":"Mars/Olympus_Mons"|' "$work/zone.jsonl" >"$work/mars.jsonl"
expect 2 "mars.jsonl:1: expected the time zone of the recording, found 'Mars/Olympus_Mons', a time zone this machine does not know" \
  "$work/mars.jsonl"
# Trimmed: the first 200 lines without the end line replay without a comparison.
head -200 "$work/autoplay.jsonl" >"$work/trimmed.jsonl"
"$bin" --headless --replay "$work/trimmed.jsonl" --data-dir "$work/trim" >/dev/null ||
  fail "a trimmed recording did not replay"
# Diverging: an end that the steps do not lead to.
sed '$s/"CurrentLevel":[0-9]*/"CurrentLevel":99/' "$work/autoplay.jsonl" >"$work/diverged.jsonl"
expect 1 "the replay ended unlike its recording: the progress differs" "$work/diverged.jsonl"
echo "replays: all checks passed"
