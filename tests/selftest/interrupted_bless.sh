#!/bin/sh
# Ctrl-C in the middle of a real bless: the process ends by the signal, the old list is kept,
# no temporary file and no results file are left. Usage: interrupted_bless.sh <varnel-simulator>
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'an earlier list\n' >"$work/list"
"$program" --bless "$work/out" --reference-list "$work/list" >/dev/null 2>&1 &
pid=$!
# Interrupt once the run is writing fixtures.
for _ in $(seq 200); do
  [ -n "$(ls "$work/out" 2>/dev/null | head -1)" ] && break
  sleep 0.02
done
kill -INT "$pid"
wait "$pid"
echo "exit status $?"
echo "list: $(cat "$work/list")"
echo "left over: $(find "$work" -name '*.tmp-*' -o -name TEST-RESULTS.txt | wc -l)"
