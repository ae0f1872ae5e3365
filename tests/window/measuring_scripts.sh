#!/usr/bin/env bash
# The measuring scripts run through on this build and give their figures:
# the pacing benchmark (a few seconds of bot play, one start a size) and
# the side-by-side with LBreakout2, made to find none, with a second build
# of ours alternating (the same one here): its goals table has a figure of
# each build for every goal it measured. What they measure is not judged
# (timings are no pass or fail); that they measure, and say what is
# missing, is.
#
#   measuring_scripts.sh BRICKBREAKER SOURCE_DIR    (run inside xvfb-run)
set -euo pipefail

source "$(dirname "$0")/common.bash" "$@"
build=$(dirname "$bin")
scripts=$src/scripts
number='^[0-9]+(\.[0-9]+)?$'
# The value of NAME in a "name value" summary file.
value() { awk -v k="$2" '$1 == k { print $2 }' "$1"; }

# The pacing benchmark: every figure a number; the intervals' only when
# the bot played some frames (it presses once the level is in), else "-".
PACING_SUMMARY=$work/pacing.txt bash "$scripts/bench-pacing" "$build" 6 1 \
  >"$work/pacing.log" 2>&1 || fail "bench-pacing failed"
for key in first540_ms first1080_ms frames rss_kib; do
  [[ $(value "$work/pacing.txt" "$key") =~ $number ]] || fail "bench-pacing: $key is not a number"
done
for key in p50_ms p99_ms max_ms over25; do
  got=$(value "$work/pacing.txt" "$key")
  if (($(value "$work/pacing.txt" frames) > 0)); then
    [[ $got =~ $number ]] || fail "bench-pacing: $key is not a number"
  else
    [[ $got == - ]] || fail "bench-pacing: $key is $got after no frame of play"
  fi
done
(($(value "$work/pacing.txt" rss_kib) > 1024)) || fail "bench-pacing: no peak memory"

# Beside a peer that is not there: ours alone, both builds, idle.
COMPARE_PEER=$work/no-lbreakout2 COMPARE_BEFORE=$build COMPARE_CASES=idle COMPARE_PACING=0 \
  COMPARE_STARTS=1 COMPARE_SUMMARY=$work/compare.txt \
  bash "$scripts/compare-peer" "$build" 1 1 >"$work/compare.log" 2>&1 || fail "compare-peer failed"
grep -q "LBreakout2 is not installed at $work/no-lbreakout2" "$work/compare.log" ||
  fail "compare-peer did not say that LBreakout2 is missing"
for who in ours before; do
  for key in goal-first540 goal-first1080 goal-idle540 goal-idle1080 540-idle-game 1080-idle-x; do
    [[ $(value "$work/compare.txt" "$who-$key") =~ $number ]] || fail "compare-peer: $who-$key is not a number"
  done
  # Goals it had nothing for (no peer, no play, no pacing) say so.
  [[ $(value "$work/compare.txt" "$who-goal-ratio540") == - ]] || fail "compare-peer: a ratio without a peer"
done
grep -q '^game CPU-s/s idle, 1080x1920 ' "$work/compare.log" || fail "compare-peer: no goals table"

# What is missing or wrong is named, before anything starts.
cases=( # script|build|seconds|setting|what it says
  "compare-peer|$work/no-build|||no-build/brickbreaker is missing"
  "bench-pacing|$work/no-build|||no-build/brickbreaker is missing"
  "compare-peer|$build||COMPARE_CPUS=99999|cannot pin to cores '99999'"
  "bench-pacing|$build||PACING_CPUS=99999|cannot pin to cores '99999'"
  "compare-peer|$build||COMPARE_STARTS=two|COMPARE_STARTS must be a whole number of at least 0, not 'two'"
  "bench-pacing|$build|0||SECONDS must be a whole number of at least 1, not '0'"
)
for c in "${cases[@]}"; do
  IFS='|' read -r script dir seconds setting want <<<"$c"
  if env ${setting:+"$setting"} bash "$scripts/$script" "$dir" ${seconds:+"$seconds"} >"$work/bad.log" 2>&1; then
    fail "$script $dir $seconds $setting: exit 0"
  fi
  grep -qF "$want" "$work/bad.log" || fail "$script $dir $seconds $setting: not \"$want\": $(cat "$work/bad.log")"
done
echo "measuring scripts: ok"
