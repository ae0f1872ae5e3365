#!/usr/bin/env bash
# One physics everywhere: the bot's level lines and the prover's table of a
# few levels come out the same from the native program and from the same
# program as WebAssembly under node (the browser's build of the game).
# Usage: same_physics.sh NODE PROGRAM.js NATIVE_PROGRAM
set -euo pipefail
node=$1 program=$(realpath "$2") native=$(realpath -m "$3")
if [[ ! -x $native ]]; then
  echo "no native program at $native to compare with: build it first (make test)"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Each run's own folder (headless runs would take scratch folders anyway).
both() {
  local name=$1
  shift
  (cd "$scratch" && "$native" "$@" >"$name.native" 2>"$name.native.err") || {
    echo "native $*: failed"; cat "$scratch/$name.native.err"; exit 1; }
  (cd "$scratch" && "$node" "$program" "$@" >"$name.node" 2>"$name.node.err") || {
    echo "node $*: failed"; cat "$scratch/$name.node.err"; exit 1; }
  # The prover's speed line is the machine's, not the game's.
  sed -i '/^simulated .* per second per core$/d' "$scratch/$name.native" "$scratch/$name.node"
  if ! diff -u "$scratch/$name.native" "$scratch/$name.node"; then
    echo "$*: the node build played otherwise than the native one"
    exit 1
  fi
  [[ -s $scratch/$name.native ]] || { echo "$*: printed nothing"; exit 1; }
  echo "$*: the same ($(wc -l <"$scratch/$name.native") lines)"
}

both autoplay --headless --autoplay --levels 12 --seed 11
both prove levels prove --from 1 --to 6 --seeds 3 --jobs 1
