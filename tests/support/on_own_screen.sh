#!/usr/bin/env bash
# Runs a command on a virtual screen of its own: an Xvfb that picks a free
# display number itself (-displayfd), so that window tests started at the
# same moment never race for one number as `xvfb-run -a` does.
#
#   on_own_screen.sh WxHxDEPTH COMMAND [ARG...]
set -euo pipefail
size=${1:?usage: on_own_screen.sh WxHxDEPTH COMMAND [ARG...]}
shift
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
stop() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$dir"
}
trap stop EXIT
for _ in $(seq 300); do
  [[ -s $dir/display ]] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
[[ -s $dir/display ]] || { echo "Xvfb did not start: $(cat "$dir/xvfb.log")" >&2; exit 1; }
DISPLAY=:$(head -n 1 "$dir/display") "$@"
