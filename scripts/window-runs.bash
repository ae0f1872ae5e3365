# What the measuring scripts share (sourced, not run): a virtual X server
# of their own, the game's window started pinned to chosen cores, its CPU
# and memory read from /proc, its first frame and its frame pacing over
# the bot's play. The caller sets `work` (a scratch folder it removes) and
# `cpus` (a taskset core list, e.g. "13,14"), calls `x_server`, and lists
# every process it starts in `pids` (killed at its exit).

# The cores to pin to when none are named: the last two this shell may
# run on (a container may allow only some, e.g. "4-7"), the ones the least
# likely to be busy with builds started before.
default_cpus() {
  local part ids=()
  local -a parts
  IFS=, read -ra parts < <(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
  for part in "${parts[@]}"; do
    if [[ $part == *-* ]]; then ids+=($(seq "${part%-*}" "${part#*-}")); else ids+=("$part"); fi
  done
  ((${#ids[@]} >= 2)) && echo "${ids[-2]},${ids[-1]}" || echo "${ids[0]}"
}

# Refuses a count that is not a whole number (at least MIN), naming it:
# seq and sleep would fail later with less to say.
check_count() { # script what value min
  [[ $3 =~ ^[0-9]+$ ]] && (($3 >= $4)) ||
    { echo "$1: $2 must be a whole number of at least $4, not '$3'" >&2; exit 2; }
}

# Checks that the cores can be pinned to at all, so that a wrong list is
# said at once rather than as a game that never opens.
check_cpus() {
  taskset -c "$1" true 2>/dev/null ||
    { echo "$2: cannot pin to cores '$1' (taskset -c); name others with $3" >&2; exit 1; }
  pinned=(taskset -c "$1")
}

# Runs a command pinned to the measured cores: "${pinned[@]}" COMMAND
# (an array, not a function, so that "$!" of one started in the background
# is the command's own pid: taskset execs it). Set by check_cpus.
pinned=()

# One X server for every run, on the measured cores, on a display it picks
# itself (-displayfd: a number chosen at random may be taken). -noreset
# keeps it from restarting (and stalling the next client) each time a run
# closes its window. Sets DISPLAY and xpid.
x_server() {
  rm -f "$work/display"
  "${pinned[@]}" Xvfb -displayfd 3 -screen 0 1280x2400x24 -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xpid=$!
  pids+=("$xpid")
  local _
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -s $work/display ]] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=:$(cat "$work/display")
}

# CPU time of a process so far, "TICKS NS TIDS". TICKS: utime + stime +
# cutime + cstime of /proc/PID/stat, in clock ticks. The first two are the
# whole thread group's, threads that have already ended included (the
# kernel adds them up as they exit); the last two are the children it
# waited for. This is the count of record: summing /proc/PID/task/*/ alone
# would lose a thread that ended before the read. NS: the live threads'
# run time from their schedstat, in nanoseconds, and TIDS the threads
# read: the same time to the nanosecond as long as no thread ends.
cpu_read() {
  local stat ns=0 run t tids=""
  stat=$(<"/proc/$1/stat")
  for t in /proc/"$1"/task/*; do
    # (a thread may end between the listing and the read)
    read -r run _ 2>/dev/null <"$t/schedstat" || continue
    ns=$((ns + run)) tids+=${t##*/},
  done
  # Fields after the name, which is in parentheses and may hold spaces:
  # state is the 3rd field, utime the 14th.
  set -- ${stat##*) }
  echo "$((${12} + ${13} + ${14} + ${15})) $ns $tids"
}
clock_ticks=$(getconf CLK_TCK)

# CPU seconds between two cpu_read's. The ticks' difference is right but
# coarse (1/100 s: 0.0013 CPU-s/s over 8 s); the nanoseconds' is taken
# instead when it tells the same story: the same threads at both reads and
# within a tick and a half of the ticks' difference, so no thread or child
# that came and went in between is missed.
cpu_between() {
  local tk0 ns0 ids0 tk1 ns1 ids1
  read -r tk0 ns0 ids0 <<<"$1"
  read -r tk1 ns1 ids1 <<<"$2"
  awk -v tk=$((tk1 - tk0)) -v ns=$((ns1 - ns0)) -v hz="$clock_ticks" -v same=$([[ $ids0 == "$ids1" ]] && echo 1 || echo 0) \
    'BEGIN { s = tk / hz; n = ns / 1e9; d = s - n; if (same && d < 1.5 / hz && d > -1.5 / hz) s = n; printf "%.6f\n", s }'
}

# CPU-s/s of the game and of the X server over SECONDS.
measure() {
  local game=$1 g0 x0 t0 g1 x1 t1
  g0=$(cpu_read "$game") x0=$(cpu_read "$xpid") t0=$(date +%s%N)
  sleep "$2"
  g1=$(cpu_read "$game") x1=$(cpu_read "$xpid") t1=$(date +%s%N)
  awk -v g="$(cpu_between "$g0" "$g1")" -v x="$(cpu_between "$x0" "$x1")" -v t=$((t1 - t0)) \
    'BEGIN { printf "%.4f %.4f\n", g / (t / 1e9), x / (t / 1e9) }'
}
peak_kib() { sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$1/status"; }
# Ends a run; the game writes its --stats line as it closes.
stop() {
  kill -TERM "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
# A value of the --stats line, the one that names the renderer (the bot
# prints its level lines to stdout too).
json() { grep '"renderer"' "$1" | sed -n "s/.*\"$2\":\([^,}]*\).*/\1/p"; }
median() { sort -n | awk '{a[NR]=$1} END{ if (NR) print a[int((NR+1)/2)]; else print "-" }'; }

# A resource root with a full field of 140 bricks as level 1, the heaviest
# a level draws.
full_field() {
  local data=$1 r
  mkdir -p "$data/Levels"
  cp -r "$root/scenes" "$data/"
  {
    printf '1\n60\n1000\n2000\n3000\n'
    for r in 21 22 23 14 15 11 12 13 10 11 12 13 14 15; do
      printf '%s %s %s %s %s %s %s %s %s %s\n' $r $r $r $r $r $r $r $r $r $r
    done
  } >"$data/Levels/1"
}

# Starts GAME (a brickbreaker binary) pinned, in a fresh data folder, with
# --stats into $work/stats.json; the rest of the arguments are the game's.
# Sets game (its pid).
launch_game() {
  local bin=$1
  shift
  rm -rf "$work/game-data"
  BRICKBREAKER_LAUNCH_NS=$(date +%s%N) "${pinned[@]}" "$bin" --data-dir "$work/game-data" \
    --renderer software --no-audio --stats "$@" >"$work/stats.json" 2>"$work/game.log" &
  game=$!
  pids+=("$game")
}
# The same, and waits for its window.
start_game() {
  launch_game "$@"
  xdotool search --sync --onlyvisible --pid "$game" >/dev/null 2>&1 ||
    { echo "no window of $1:" >&2; cat "$work/game.log" >&2; exit 1; }
}

# first_frame GAME SIZE -> milliseconds from exec to the first frame on
# screen, opening the shipped level 1 as a player's --level 1 does.
first_frame() {
  # Not waiting for the window: the game may be gone before it is seen.
  launch_game "$1" --window "$2" --level 1 --screenshot "$work/first.png" --after 0.3
  wait "$game" || { echo "the game failed at its first frame:" >&2; cat "$work/game.log" >&2; exit 1; }
  json "$work/stats.json" first_frame_ms
}

# bot_pacing GAME SECONDS -> "p50 p99 max over_25ms play_frames peak_kib
# cpu_per_s": the bot plays the full field at 1080 x 1920 for SECONDS (the
# first four are "-" when it had not pressed yet).
# The intervals are the game's own (--stats, from the bot's first press);
# the frames over 25 ms are counted from a recording of the same run,
# whose steps each carry the interval the window measured before it.
bot_pacing() {
  local bin=$1 secs=$2 over frames
  rm -f "$work/pacing.rec"
  BRICKBREAKER_DATA=$work/field start_game "$bin" --autoplay --level 1 --seed 3 \
    --window 1080x1920 --record "$work/pacing.rec"
  sleep "$secs"
  stop "$game"
  # Steps from the bot's first press on; a line of equal steps has a count.
  read -r over frames < <(awk '/"down"/ { play = 1 } play && /"dt"/ {
      n = 1; if (match($0, /"count":[0-9]+/)) n = substr($0, RSTART + 8, RLENGTH - 8)
      match($0, /"dt":[0-9.e-]+/); dt = substr($0, RSTART + 5, RLENGTH - 5) + 0
      frames += n; if (dt > 0.025) over += n
    } END { print over + 0, frames + 0 }' "$work/pacing.rec")
  # A step after the window rested is no frame interval (the game leaves
  # those out of its own figures): when counts differ, say so.
  if [[ $frames != "$(json "$work/stats.json" play_frames)" ]]; then
    echo "  note: recording has $frames steps of play, --stats $(json "$work/stats.json" play_frames)" >&2
  fi
  local intervals="- - - -" # no play yet: no figure, rather than a 0 that looks met
  if ((frames > 0)); then
    intervals="$(json "$work/stats.json" play_interval_p50_ms) $(json "$work/stats.json" play_interval_p99_ms)"
    intervals+=" $(json "$work/stats.json" play_interval_max_ms) $over"
  fi
  echo "$intervals $frames $(json "$work/stats.json" peak_rss_kib) $(json "$work/stats.json" cpu_per_s)"
}
