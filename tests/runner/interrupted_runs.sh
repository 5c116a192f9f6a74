#!/bin/bash
# Ctrl-C and SIGTERM at random moments in every mode that writes files: --run (pictures, report and
# JUnit file), --run --jobs 2 (two children writing pictures; the signal goes to the run alone, which
# must stop its children itself), --run --watch (its run, ended with the watch as a terminal's Ctrl-C
# ends both) and the window (--record, with its autosave). Each mode catches both signals once it is
# up, no temporary file (NAME.tmp-XXXXXX) is ever left behind, and no child outlives its run.
# Usage: interrupted_runs.sh <varnel-simulator> [MODE...], from the repository root; a build without
# the window names only the run.
program=$1
shift
modes=(run jobs watch window)
[ $# -gt 0 ] && modes=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_STATE_HOME="$work/home/state"
mkdir -p "$XDG_CONFIG_HOME"
set -m  # every mode a job in a process group of its own, as in a terminal, where Ctrl-C reaches it

# A run that spends most of its second writing: 3000 pictures and a report of some megabytes.
pictures="$work/pictures.yaml"
{
  echo "version: 1"
  echo "steps:"
  for i in $(seq 3000); do printf '  - snapshot: s%d\n  - page: %d\n' "$i" $((i % 5)); done
} >"$pictures"
cp "$pictures" "$work/more-pictures.yaml"

# The mode's arguments, writing below $work/<mode>.
arguments_of() {
  case $1 in
    run) echo "--run $pictures --out $work/run/out --junit $work/run/junit.xml" ;;
    jobs) echo "--run $pictures $work/more-pictures.yaml --jobs 2 --out $work/jobs/out --junit $work/jobs/junit.xml" ;;
    watch) echo "--run $pictures --watch --out $work/watch/out" ;;
    window) echo "--record $work/window/session.yaml --force" ;;
  esac
}

# True when the process catches SIGINT (bit 1) and SIGTERM (bit 14).
catches_interruptions() {
  mask=$(awk '/^SigCgt/ {print $2}' "/proc/$1/status" 2>/dev/null)
  [ -n "$mask" ] && [ $((0x$mask & 0x4002)) -eq $((0x4002)) ]
}

# Sends the signal to the mode's process group and waits for it to end (a mode that does not end
# within 10 s is a failure).
interrupt() {
  if [ "$mode" = jobs ]; then kill -"$1" "$pid" 2>/dev/null; else kill -"$1" -"$pid" 2>/dev/null; fi
  for _ in $(seq 1000); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "$mode did not end on SIG$1"
    kill -KILL -"$pid" 2>/dev/null || kill -KILL "$pid"
    failed=1
  fi
  wait "$pid" 2>/dev/null
}

failed=0
for mode in "${modes[@]}"; do
  mkdir -p "$work/$mode"
  # Once the mode is up (its first file is being written), it catches both signals.
  # shellcheck disable=SC2046
  "$program" $(arguments_of $mode) >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 500); do
    [ -n "$(find "$work/$mode" "$XDG_STATE_HOME" -type f 2>/dev/null | head -1)" ] && break
    sleep 0.01
  done
  catches_interruptions "$pid" || { echo "$mode does not catch SIGINT and SIGTERM"; failed=1; }
  interrupt TERM
  # Then at random moments, alternating the two signals.
  for round in 1 2 3 4 5 6; do
    # shellcheck disable=SC2046
    "$program" $(arguments_of $mode) >/dev/null 2>&1 &
    pid=$!
    sleep "$(awk -v seed="$round$$" 'BEGIN { srand(seed); printf "%.3f", 0.1 + rand() }')"
    if [ $((round % 2)) -eq 0 ]; then interrupt INT; else interrupt TERM; fi
  done
  sleep 0.5  # a run the watch started ends with it
  left=$(find "$work/$mode" "$XDG_STATE_HOME" -name '*.tmp-*' 2>/dev/null)
  children=$(pgrep -f -- "$work/$mode/out")
  if [ -n "$children" ]; then
    echo "$mode left processes running: $children"
    failed=1
  elif [ -n "$left" ]; then
    echo "$mode left behind: $left"
    failed=1
  else
    echo "$mode: 7 interruptions, no temporary file left"
  fi
done
exit "$failed"
