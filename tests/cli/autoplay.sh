#!/usr/bin/env bash
# The autoplay bot through the real command line: level 1 is won with seed
# 1, the line has every field, and the saved progress shows the result.
set -euo pipefail
bin=$1
source "$(dirname "$0")/common.bash"

line=$("$bin" --headless --autoplay --level 1 --seed 1 --data-dir "$work/data")
echo "$line"
[ "$(printf '%s\n' "$line" | wc -l)" -eq 1 ] || fail "expected one JSON line"
for field in level result Score stars LimitLevel bricksNumber startBricks sim_seconds frames; do
  grep -q "\"$field\":" <<<"$line" || fail "no $field in the line"
done
grep -q '"level":1,"result":"Won"' <<<"$line" || fail "level 1 not won"
grep -q '"bricksNumber":0' <<<"$line" || fail "bricks left after a win"

# The same seed replays the same game.
again=$("$bin" --headless --autoplay --level 1 --seed 1 --data-dir "$work/again")
[ "$line" = "$again" ] || fail "seed 1 did not replay: $again"

# What the win saved: stars under "1", level 2 unlocked, level 2 next.
stars=$("$bin" store get 1 --data-dir "$work/data")
[ "$stars" -ge 2 ] || fail "level 1 state is $stars, expected a won state"
[ "$("$bin" store get 2 --data-dir "$work/data")" = 1 ] || fail "level 2 not unlocked"
[ "$("$bin" store get CurrentLevel --data-dir "$work/data")" = 2 ] || fail "CurrentLevel not 2"
"$bin" store dump --data-dir "$work/data" | grep -q '"LastLevel": 2' || fail "dump lacks LastLevel 2"

# The session's analytics: the sender's login, then the level-up of the win
# with its level as a number.
app_events="$work/data/analytics-app.jsonl"
[ -f "$app_events" ] || fail "no analytics-app.jsonl in the data folder"
grep -q '"event":"login","params":{}' "$app_events" || fail "no login in: $(cat "$app_events")"
grep -q '"event":"level_up","params":{"level":2}' "$app_events" ||
  fail "no level_up to 2 in: $(cat "$app_events")"

# Two levels in a row: the second line is level 2 (after a win) or level 1
# again (after a loss), as a player would go on.
two=$("$bin" --headless --autoplay --levels 2 --seed 3 --data-dir "$work/two" --level 1)
[ "$(printf '%s\n' "$two" | wc -l)" -eq 2 ] || fail "--levels 2 printed: $two"

# Level 6 asks for a rating before its win popup: the bot closes the
# prompt and goes on to level 7.
rated=$("$bin" --headless --autoplay --levels 2 --seed 1 --level 6 --data-dir "$work/rated")
printf '%s\n' "$rated" | sed -n 2p | grep -q '"level":7,' || fail "no level 7 after level 6: $rated"
[ "$("$bin" store get rateus --data-dir "$work/rated" 2>/dev/null || echo 0)" = 0 ] ||
  fail "closing the prompt stored rateus"

# After the last level there is no next level: the bot leaves the end
# panel for the map and plays on there; --levels still ends the run with 0.
mkdir -p "$work/two/Levels"
cp "$2/Levels/1" "$work/two/Levels/1"
cp "$2/Levels/1" "$work/two/Levels/2"
ended=$(BRICKBREAKER_DATA="$work/two" "$bin" --headless --autoplay --levels 2 --seed 1 --level 2 \
  --data-dir "$work/ended" 2>"$work/err") || fail "after the last level: $(cat "$work/err")"
[ "$(printf '%s\n' "$ended" | grep -c '"level":2,')" -eq 2 ] ||
  fail "expected level 2 twice, the first won: $ended"
printf '%s\n' "$ended" | head -1 | grep -q '"result":"Won"' || fail "the last level not won: $ended"

# Once level 5 is won the daily-bonus calendar opens by itself over the map
# when a claim is due (about three visits in five): the bot closes it and
# goes on into its level, whatever the seed.
for seed in 1 2 3 4 5 6 7; do
  d=$work/calendar$seed
  "$bin" store set newPlayer 1 --data-dir "$d" >/dev/null
  "$bin" store set 5 2 --data-dir "$d" >/dev/null
  "$bin" --headless --autoplay --level 6 --seed "$seed" --max-seconds 2 --data-dir "$d" \
    >"$work/out" 2>"$work/err" || fail "seed $seed, calendar due: $(cat "$work/err")"
  grep -q '"level":6,' "$work/out" || fail "seed $seed did not reach level 6: $(cat "$work/out")"
done

# After a loss the bot taps "again" on the lose popup: the same level
# starts over (a level of one return is lost at once).
mkdir -p "$work/root/Levels"
{ echo 1; echo 1; sed -n '3,$p' "$2/Levels/1"; } >"$work/root/Levels/1"
lost=$(BRICKBREAKER_DATA="$work/root" "$bin" --headless --autoplay --levels 2 --seed 2 --level 1 \
  --data-dir "$work/lost")
[ "$(printf '%s\n' "$lost" | grep -c '"level":1,"result":"Lose"')" -eq 2 ] ||
  fail "expected two lost attempts at level 1: $lost"

# A key that was never stored is reported, not invented.
if "$bin" store get NoSuchKey --data-dir "$work/data" 2>"$work/err"; then fail "absent key succeeded"; fi
grep -q NoSuchKey "$work/err" || fail "absent key message does not name the key"

# Bad command-line values are refused with a message.
if "$bin" --headless --autoplay --level 0 --data-dir "$work/x" 2>"$work/err"; then fail "--level 0 accepted"; fi
grep -qi "level" "$work/err" || fail "no message for --level 0"
if "$bin" --headless --autoplay --ads fill=2 --data-dir "$work/x" 2>"$work/err"; then
  fail "--ads fill=2 accepted"
fi
grep -q "fill takes a chance from 0 to 1" "$work/err" || fail "no message for --ads fill=2"
# A level past the last (the number of level files) is refused before
# anything is stored.
last=$(find "$2/Levels" -maxdepth 1 -type f -name '[1-9]*' | wc -l)
past=$((last + 1))
status=0
"$bin" --headless --autoplay --level $past --data-dir "$work/past" 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "--level $past exited $status"
grep -q -- "--level $past: there is no such level; the levels are 1 to $last" "$work/err" ||
  fail "no message for --level $past: $(cat "$work/err")"
[ ! -e "$work/past" ] || fail "--level $past stored something"

# A level that does not load says why itself (no log was asked for).
{ echo 1; echo 30; echo 1; echo 2; echo 3; echo "10 10"; } >"$work/root/Levels/1"
status=0
BRICKBREAKER_DATA="$work/root" "$bin" --headless --autoplay --level 1 --data-dir "$work/broken" \
  >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "a broken level exited $status"
grep -q "level 1 could not be loaded: Levels/1 line 6: grid line shorter than 29" "$work/err" ||
  fail "no reason for the broken level: $(cat "$work/err")"

# Level files with a gap are said at start-up, before anything is played.
mkdir -p "$work/gap/Levels"
cp "$2/Levels/1" "$2/Levels/2" "$2/Levels/4" "$work/gap/Levels/"
status=0
BRICKBREAKER_DATA="$work/gap" "$bin" --headless --autoplay --data-dir "$work/gapped" \
  >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "a gap in the level files exited $status"
grep -q "Levels/3 is missing" "$work/err" || fail "the gap was not said: $(cat "$work/err")"

# A stored level out of range is said once where the map opens, not each
# time the bot looks at the map (it looks a few times a second).
"$bin" store set CurrentLevel 100000 --data-dir "$work/range" >/dev/null
"$bin" --headless --autoplay --levels 1 --max-seconds 20 --data-dir "$work/range" \
  --log "$work/range.log" >/dev/null 2>&1 || true
said=$(grep -c 'CurrentLevel 100000 is not a level' "$work/range.log" || true)
[ "$said" -ge 1 ] && [ "$said" -le 2 ] || fail "the out-of-range level was logged $said times"
echo "autoplay: all checks passed"
