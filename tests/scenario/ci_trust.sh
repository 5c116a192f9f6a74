#!/bin/bash
# What a CI job must be able to trust of --run and --merge:
# - a CI system's shard variables change nothing unless --shard auto asks for them, which names them;
# - --jobs 0 starts no more processes than the processors it may use (taskset);
# - the processes of --jobs end with their parent, even after kill -9;
# - every run.json is read by Python's json, also of a file holding a byte that is not UTF-8;
# - an "accept the new picture with:" hint pasted into a shell does what it says for any file name;
# - --merge refuses a missing, doubled or foreign shard, naming it;
# - a console that stops reading (| head -1) costs neither the reports nor the exit status.
# A stored picture that is a named pipe holds the process that reads it until the test lets it go.
# Usage: ci_trust.sh <varnel-simulator>
program=$(realpath "$1")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
unset CI_NODE_INDEX CI_NODE_TOTAL GTEST_SHARD_INDEX GTEST_TOTAL_SHARDS
cd "$work" || exit 1

failed=0
fail() { echo "FAIL: $*"; failed=1; }
printf 'version: 1\nsteps:\n  - page: 2\n  - expect: {page: Home}\n' >fails.yaml
printf 'version: 1\nsteps:\n  - expect: {page: Home}\n' >passes.yaml

# --- shard variables: the cases, and what the run must say and end with
while IFS='|' read -r what variables arguments expected status; do
  output=$(env $variables "$program" --run fails.yaml passes.yaml $arguments --out out 2>&1)
  got=$?
  grep -qF -- "$expected" <<<"$output" || fail "$what: no '$expected' in: $output"
  [ -z "$status" ] || [ "$got" = "$status" ] || fail "$what: exit status $got, not $status"
done <<'CASES'
GitLab's variables alone change nothing|CI_NODE_INDEX=2 CI_NODE_TOTAL=2||1 passed, 1 failed|1
GoogleTest's variables alone change nothing|GTEST_SHARD_INDEX=1 GTEST_TOTAL_SHARDS=9||1 passed, 1 failed|1
--shard auto reads and names GitLab's|CI_NODE_INDEX=2 CI_NODE_TOTAL=3|--shard auto|shard 2 of 3 (--shard auto read CI_NODE_INDEX and CI_NODE_TOTAL)|
--shard auto without variables plays every file|X=1|--shard auto|1 passed, 1 failed|1
--shard auto with a bad pair is a usage error|CI_NODE_INDEX=4 CI_NODE_TOTAL=3|--shard auto|--shard auto: CI_NODE_INDEX=4 and CI_NODE_TOTAL=3 name no shard|2
--shard K/N wins over the variables|CI_NODE_INDEX=1 CI_NODE_TOTAL=9|--shard 1/1|shard 1 of 1 (--shard)|1
CASES
# (Which file falls to shard 2 of 3, and so that run's status, is the hash's: not checked.)

# --- processes: named pipes hold each file's process until written to
for hold in hold1 hold2 hold3; do
  printf 'version: 1\nsteps:\n  - snapshot: home\n' >$hold.yaml
  mkdir $hold.snapshots
  mkfifo $hold.snapshots/home.png
done
children() { pgrep -P "$1" | wc -l; }
# wait_for COUNT PID: until PID has COUNT children (5 s at most)
wait_for() { for _ in $(seq 500); do [ "$(children "$2")" -ge "$1" ] && return 0; sleep 0.01; done; return 1; }
release() { for hold in hold1 hold2 hold3; do timeout 1 sh -c ": >$hold.snapshots/home.png" 2>/dev/null; done; }

if taskset -c 0 true 2>/dev/null; then
  taskset -c 0 "$program" --run hold1.yaml hold2.yaml hold3.yaml --jobs 0 --out jobs1 >/dev/null 2>&1 &
  pid=$!
  sleep 0.3
  [ "$(children $pid)" = 0 ] || fail "--jobs 0 under taskset -c 0 started $(children $pid) processes, not none (one processor: played in the run itself)"
  release; wait $pid
  if taskset -c 0-1 true 2>/dev/null; then
    taskset -c 0-1 "$program" --run hold1.yaml hold2.yaml hold3.yaml --jobs 0 --out jobs2 >/dev/null 2>&1 &
    pid=$!
    wait_for 2 $pid || fail "--jobs 0 under taskset -c 0-1 started fewer than 2 processes"
    sleep 0.2
    [ "$(children $pid)" = 2 ] || fail "--jobs 0 under taskset -c 0-1 runs $(children $pid) processes, not 2"
    release; wait $pid
  fi
else
  echo "taskset cannot pin this process: --jobs 0 under taskset not checked"
fi

"$program" --run hold1.yaml hold2.yaml --jobs 2 --out killed >/dev/null 2>&1 &
pid=$!
if wait_for 2 $pid; then
  orphans=$(pgrep -P $pid | tr '\n' ' ')
  kill -KILL $pid
  wait $pid 2>/dev/null
  for _ in $(seq 500); do
    alive=$(for child in $orphans; do kill -0 "$child" 2>/dev/null && echo "$child"; done)
    [ -z "$alive" ] && break
    sleep 0.01
  done
  if [ -n "$alive" ]; then
    fail "the processes of a run killed with kill -9 play on: $alive"
    kill -KILL $alive 2>/dev/null
  fi
else
  fail "--jobs 2 did not start 2 processes"
  kill -KILL $pid
fi

# --- JSON of a file that is not UTF-8, with and without --jobs
printf 'version: 1\nsteps:\n  - wait-text: {text: "caf\xe9 \xff", timeout: 1s}\n' >latin1.yaml  # quoted in its failure
for jobs in 1 2; do
  "$program" --run latin1.yaml passes.yaml --jobs $jobs --out "utf8-$jobs" >/dev/null 2>&1
  python3 -c 'import json, sys; json.load(open(sys.argv[1], encoding="utf-8"))' "utf8-$jobs/run.json" ||
    fail "run.json with --jobs $jobs is no JSON Python reads"
done

# --- hints pasted into a shell: the file names a shell would split or run
mkdir -p "name's & spaces"
for name in "name's & spaces/a b.yaml" 'x;touch pwned;.yaml' '$(touch pwned).yaml'; do
  printf 'version: 1\nsteps:\n  - snapshot: home\n' >"$name"
  hint=$("$program" --run "$name" --out hints 2>&1 | sed -n 's/.*store it with: //p')
  [ -n "$hint" ] || { fail "no hint for $name"; continue; }
  sh -c "$hint" >/dev/null 2>&1 || fail "the hint for '$name' failed: $hint"
  [ -f "${name%.yaml}.snapshots/home.png" ] || fail "the hint for '$name' stored no picture: $hint"
  [ ! -e pwned ] || fail "the hint for '$name' ran a command: $hint"
done

# --- a closed console: the run plays on and writes its reports, with and without --jobs
for jobs in 1 2; do
  "$program" --run fails.yaml passes.yaml latin1.yaml --jobs $jobs --out "piped-$jobs" --junit "piped-$jobs/junit.xml" 2>&1 | head -c1 >/dev/null
  status=${PIPESTATUS[0]}
  [ "$status" = 1 ] || fail "--jobs $jobs into | head: exit status $status, not 1 (a failed file)"
  for report in run.json report.html junit.xml; do
    [ -s "piped-$jobs/$report" ] || fail "--jobs $jobs into | head wrote no $report"
  done
done
"$program" --merge piped-merged piped-1 2>&1 | head -c1 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" = 1 ] && [ -s piped-merged/run.json ] || fail "--merge into | head: exit status $status, not 1, or no run.json"

# --- merges of shards: each refused merge names the shard
for k in 1 2 3; do "$program" --run fails.yaml passes.yaml latin1.yaml --shard "$k/3" --out "shard$k" >/dev/null 2>&1; done
"$program" --run fails.yaml passes.yaml latin1.yaml --shard 1/2 --out other-split >/dev/null 2>&1
"$program" --run fails.yaml --out unsharded >/dev/null 2>&1
while IFS='|' read -r what arguments expected status; do
  # shellcheck disable=SC2086
  output=$("$program" --merge merged $arguments 2>&1)
  got=$?
  grep -qF -- "$expected" <<<"$output" || fail "$what: no '$expected' in: $output"
  [ "$got" = "$status" ] || fail "$what: exit status $got, not $status"
  if [ "$status" = 2 ] && [ -e merged ]; then fail "$what: a refused merge wrote merged"; fi
  rm -rf merged
done <<'CASES'
a missing shard|shard1 shard3|cannot merge: shard 2 of 3 is missing (the folders merged hold shards 1, 3)|2
a doubled shard|shard1 shard2 shard2 shard3|cannot merge: shard 2 of 3 is in two of the folders: shard2 and shard2|2
two splits|shard1 shard2 shard3 other-split|cannot merge: shard1 holds shard 1 of 3 and other-split shard 1 of 2: shards of two different splits|2
--shards N names the split wanted|--shards 4 shard1 shard2 shard3|cannot merge: shard1 holds shard 1 of 3, not a shard of 4|2
--shards N and an unsharded run|--shards 1 unsharded|cannot merge: unsharded is not a shard of 1: it was played without --shard|2
--shards without a number|shard1 --shards|--shards needs the number of shards, N >= 1|2
the whole split|shard3 --shards 3 shard1 shard2|1 passed, 2 failed|1
CASES

[ "$failed" = 0 ] && echo "shard variables, --jobs 0 under taskset, kill -9, UTF-8, hints, a closed console and shard merges: as a CI job needs"
exit "$failed"
