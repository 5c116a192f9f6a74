#!/bin/bash
# What an interrupted or killed run leaves: Ctrl-C (SIGINT to the process group, as a terminal sends
# it) and SIGTERM to a --jobs run alone end the scenarios under way and still write the report, the
# JUnit file and run.json, with each radio log up to then in complete lines as radio-log.partial.jsonl;
# a run killed with SIGKILL leaves its temporary files, and the next run into the folder removes them.
# Usage: interrupted_reports.sh <varnel-simulator>, from the repository root.
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
set -m  # each run a process group of its own, as in a terminal
failed=0
check() {  # check WHAT COMMAND...
  local what=$1
  shift
  "$@" || { echo "FAIL: $what"; failed=1; }
}

# A mesh that takes minutes to play: forty relays chattering for two days.
mesh="$work/busy.yaml"
{
  printf 'version: 1\nmesh:\n  hop-limit: 3\n  nodes:\n    - {name: Anna, kind: device, at: [0, 0], channels: [Public]}\n'
  for i in $(seq 0 39); do
    printf '    - {name: R%d, kind: relay, at: [%d, %d], chatter: {every: 10s, channel: Public, text: n%d}}\n' \
      "$i" $((i % 7 * 300)) $((i / 7 * 300)) "$i"
  done
  printf 'steps:\n  - wait: 24h\n  - wait: 23h\n'
} >"$mesh"
cp "$mesh" "$work/busy2.yaml"

# Starts a run into $work/NAME and waits until its radio logs are being written.
start() {  # start NAME LOGS ARGUMENT...
  local name=$1 logs=$2
  shift 2
  "$program" --run "$@" --out "$work/$name" --junit "$work/$name/junit.xml" >"$work/$name.txt" 2>&1 &
  pid=$!
  for _ in $(seq 500); do
    [ "$(find "$work/$name" -name 'radio-log.jsonl.tmp-*' 2>/dev/null | wc -l)" -ge "$logs" ] && return
    sleep 0.01
  done
}
complete_lines() { python3 -c 'import json, sys; [json.loads(line) for line in open(sys.argv[1])]' "$1"; }
interrupted() {  # interrupted NAME STATUS SIGNAL FOLDER...
  local name=$1 expected=$2 signal=$3
  shift 3
  wait "$pid"
  check "$name: exit status $expected" test $? = "$expected"
  check "$name: the console says so" grep -q "^interrupted by $signal" "$work/$name.txt"
  for file in report.html run.json junit.xml; do check "$name: $file" test -s "$work/$name/$file"; done
  for folder in "$@"; do
    check "$name: $folder's radio log in complete lines" complete_lines "$work/$name/$folder/radio-log.partial.jsonl"
    check "$name: $folder named where it stopped" grep -q "busy2\?.yaml:[0-9]*: interrupted at t = [0-9.]* s, step 1 of 2" "$work/$name/report.html"
  done
  check "$name: no temporary file left" test -z "$(find "$work/$name" -name '*.tmp-*')"
}

start ctrl-c 1 "$mesh"
sleep 0.3
kill -INT -"$pid"
interrupted ctrl-c 130 "SIGINT" busy

start jobs 2 "$mesh" "$work/busy2.yaml" --jobs 2
sleep 0.3
kill -TERM "$pid"  # the run alone: it asks its children
interrupted jobs 143 "SIGTERM" busy busy2

start killed 1 "$mesh"
kill -KILL -"$pid"
wait "$pid"
check "SIGKILL leaves the radio log's temporary file" test -n "$(find "$work/killed" -name '*.tmp-*')"
sleep 1  # the next run is younger than the temporary file
printf 'version: 1\nsteps:\n  - home\n' >"$work/busy.yaml"
"$program" --run "$mesh" --out "$work/killed" >/dev/null
check "the next run removes it" test -z "$(find "$work/killed" -name '*.tmp-*')"

[ "$failed" = 0 ] && echo "Ctrl-C, SIGTERM to --jobs and SIGKILL: reports written, logs kept in complete lines, no temporary left"
exit "$failed"
