#!/usr/bin/env bash
# --run PATH --watch: each change of the scenario file plays it again with its usual lines, and a
# failing run leaves the watch going. Usage: run_watch.sh <varnel-simulator>
set -euo pipefail
program=$1
work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

scenario() {  # the page the file expects
  printf 'name: Watched\nversion: 1\nsteps:\n  - page: Timezone\n  - expect: {page: %s}\n' "$1" >"$work/watched.yaml"
}
runs() { grep -c '^== wartet' "$work/log" || true; }
await_runs() {
  for _ in $(seq 300); do [ "$(runs)" -ge "$1" ] && return 0; sleep 0.1; done
  echo "no run $1 after 30 s:"; cat "$work/log"; exit 1
}

scenario Timezone
: >"$work/log"  # the background job opens it later: the first look must find it already
"$program" --run "$work/watched.yaml" --out "$work/out" --watch >"$work/log" 2>&1 &
pid=$!
await_runs 1
scenario Sound
await_runs 2
scenario Timezone
await_runs 3
sleep 0.5  # nothing changed: no fourth run
[ "$(runs)" -eq 3 ] || { echo "a run without a change:"; cat "$work/log"; exit 1; }
sed -E "s|$work/||g" "$work/log"
