#!/usr/bin/env bash
# Something that is not a file under the name of one the game keeps in its
# data folder (a folder, a named pipe): the run goes on without it, says
# which and what it is, and leaves it as it was; never an abort or a hang.
set -euo pipefail
bin=$1
source "$(dirname "$0")/common.bash"

while read -r name words; do
  for kind in folder pipe; do
    data=$work/$name-$kind
    mkdir -p "$data"
    if [[ $kind == folder ]]; then mkdir "$data/$name"; else mkfifo "$data/$name"; fi
    got=0
    timeout -s KILL 120 "$bin" --headless --autoplay --level 1 --seed 1 --data-dir "$data" \
      >"$data.out" 2>"$data.err" || got=$?
    ((got == 0)) || fail "$name as a $kind: exit $got: $(cat "$data.err")"
    what=$([[ $kind == folder ]] && echo "a folder" || echo "a named pipe")
    grep -qF "$data/$name" "$data.err" && grep -qF "$what, not a file; $words" "$data.err" ||
      fail "$name as a $kind: no warning naming it: $(cat "$data.err")"
    grep -q '"result":"Won"' "$data.out" || fail "$name as a $kind: the level was not played"
    if [[ $kind == folder ]]; then [[ -d $data/$name ]]; else [[ -p $data/$name ]]; fi ||
      fail "$name as a $kind was not left alone"
  done
done <<'LIST'
settings.toml using the default settings
analytics-app.jsonl it is left alone and the events for it are dropped
analytics-engine.jsonl it is left alone and the events for it are dropped
LIST
# The other analytics file is written all the same.
grep -q '"event":"level_up"' "$work/analytics-engine.jsonl-pipe/analytics-app.jsonl" ||
  fail "the app's analytics were dropped with the engine's"
echo "odd_files: all checks passed"
