#!/usr/bin/env bash
# The daily bonus through the real command line, headless, with the local
# ad network's videos (watched to their end in simulated time): the first
# claim from the map, the 24 hours to the next, the nine days to the lock
# text with no reminder for the ninth, level 200 won (stored with store set)
# starting the calendar again at the next visit, the second and third
# cycles with their events, and the end that takes the button away; a claim
# with no video to watch; reminder ids that never meet those of earlier
# runs on the same data folder.
set -euo pipefail
bin=$1
source "$(dirname "$0")/common.bash"

data=$work/data
# run NAME DAY TIME OPTIONS... < SCRIPT: the script on the shared data
# folder, its wall clock starting DAY days after 2026-06-15 at TIME. The
# first runs start at the same moment: the worst case for reminder ids.
run() {
  local name=$1 now
  now=$(date -d "2026-06-15 +$2 days" +%Y-%m-%d)T$3
  shift 3
  cat >"$work/$name.script"
  "$bin" --headless --script "$work/$name.script" --data-dir "$data" --now "$now" \
    --log "$work/$name.log" "$@" >"$work/$name.out" 2>"$work/$name.err" ||
    fail "$name: $(cat "$work/$name.err")"
}
stored() { "$bin" store get "$1" --data-dir "$data"; }
ads=(--ads fill=1,delay=0.2)
# One claim in a visit already on the map with the panel open.
claim() { # DAY
  printf 'press WatchVideo\nwait 7\nexpect store day%s 1\n' "$1"
}
# A day passes; the panel opens by itself after a claim of this visit.
next_day() {
  printf 'expect hidden DailyBonusPanel\nclock +86400\nwait 0.2\n'
  printf 'expect text DailyTime Get Bonus Now!\nexpect shown DailyBonusPanel\n'
}

# A first run goes straight into level 1 with its reminder.
run first 0 12:00:00 <<'EOF'
wait 3.2
expect scene Game
quit
EOF
level_id=$(stored notify_level_id)

# No video to watch (headless without --ads): nothing changes, and the
# panel says so.
run no-video 0 12:00:00 <<'EOF'
wait 3.5
expect scene Map
expect text DailyTime Get Bonus Now!
expect hidden DailyBonusPanel
press ShowHideDailyBonus
press WatchVideo
expect shown VideoMessage
expect text VideoMessage No video right now, try again soon
expect store Gold 12
expect store day1 absent
wait 3.5
expect hidden VideoMessage
EOF

# The first claim, the countdown, the next day, and on to the ninth.
{
  printf 'wait 3.5\nexpect text DailyTime Get Bonus Now!\npress ShowHideDailyBonus\n'
  claim 1
  printf 'expect store Gold 15\nexpect shown Day1/Claimed\nexpect text DailyTime 23:59:5*\n'
  printf 'expect text DailyBonusPanel/WatchVideoButton/Caption CLAIM\n'
  printf 'press ShowHideDailyBonus\nclock +3600\nwait 0.2\nexpect text DailyTime 22:59:5*\n'
  printf 'clock +82800\nwait 0.2\nexpect text DailyTime Get Bonus Now!\nexpect shown DailyBonusPanel\n'
  for day in 2 3 4 5 6 7 8; do
    claim $day
    printf 'press ShowHideDailyBonus\n'
    [[ $day == 8 ]] || next_day
  done
} | run days 0 12:00:00 "${ads[@]}"
bonus_id=$(stored notify_bonus_id)
((bonus_id > level_id)) || fail "the bonus reminder took id $bonus_id, not above the level's $level_id"
[[ $(stored notify_level_id) == "$level_id" ]] || fail "the level reminder's id changed"
[[ $(stored Gold) == $((12 + 3 + 3 + 4 + 4 + 5 + 5 + 6 + 8)) ]] || fail "gold after eight days: $(stored Gold)"

# The ninth: the calendar locks, and no reminder is made for it.
run ninth 8 13:00:00 "${ads[@]}" <<'EOF'
wait 3.5
press ShowHideDailyBonus
press WatchVideo
wait 7
expect store day9 1
expect store Gold 65
expect text DailyTime Win Level 200\nTo Unlock
expect shown DailyBonusButton
clock +86400
wait 0.5
expect text DailyTime Win Level 200\nTo Unlock
expect store Gold 65
EOF
grep -qx "Finished Daily Bonus - day9" "$work/ninth.log" || fail "ninth: no finished line"
[[ $(stored notify_bonus_id) == "$bonus_id" ]] || fail "the ninth claim scheduled a reminder"

# A whole cycle from a new visit, a day (and an hour) after the last claim.
cycle() { # FIRST-CHECKS
  printf 'wait 3.5\n%s\nexpect text DailyTime Get Bonus Now!\npress ShowHideDailyBonus\n' "$1"
  for day in 1 2 3 4 5 6 7 8 9; do
    claim $day
    printf 'press ShowHideDailyBonus\n'
    [[ $day == 9 ]] || next_day
  done
}
"$bin" store set 200 2 --data-dir "$data" >/dev/null
{
  cycle 'expect store bonus200 1
expect store day1 0
expect store day9 0
expect hidden Day1/Claimed'
  printf 'expect text DailyTime Win Level 400\\nTo Unlock\n'
} | run second 9 14:00:00 "${ads[@]}"
"$bin" store set 400 2 --data-dir "$data" >/dev/null
{
  cycle 'expect store bonus400 1'
  printf 'expect hidden DailyBonusButton\nexpect hidden DailyTime\n'
} | run third 18 15:00:00 "${ads[@]}"
run over 27 16:00:00 <<'EOF'
wait 3.5
expect hidden DailyBonusButton
expect hidden DailyTime
EOF

events=$data/analytics-engine.jsonl
count() { grep -c "\"event\":\"$1\"" "$events" || true; }
[[ $(count watch_bonus) == 9 && $(count watch_bonus200) == 9 && $(count watch_bonus400) == 9 ]] ||
  fail "claim events: $(grep -o '"event":"[^"]*"' "$events" | sort | uniq -c)"
[[ $(count "DailyBonus 200") == 1 && $(count "DailyBonus 400") == 1 ]] ||
  fail "unlock events: $(grep -o '"event":"[^"]*"' "$events" | sort | uniq -c)"
grep -q '"event":"DailyRewarded","params":{"Day":"9"}' "$data/analytics-app.jsonl" ||
  fail "no DailyRewarded of day 9 in the app's analytics"
[[ $(stored Gold) == $((12 + 3 * 53)) ]] || fail "gold after three cycles: $(stored Gold)"
echo "daily_bonus: all checks passed"
