#!/bin/bash
# The choices CI users expect of a test runner, each a case of command, expected lines and exit
# status: --retries (a flaky file), --max-failures and -x, --grep, --last-failed, --timeout and a
# file's timeout:, --durations, GitHub's annotations and job summary, and live progress under
# --jobs. A stored picture that is a named pipe lets the test decide what a file's play reads.
# Usage: run_choices.sh <varnel-simulator>
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
unset CI_NODE_INDEX CI_NODE_TOTAL GTEST_SHARD_INDEX GTEST_TOTAL_SHARDS GITHUB_ACTIONS GITHUB_STEP_SUMMARY
cd "$work" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }

mkdir suite
printf 'version: 1\nsteps:\n  - page: 2\n  - expect: {page: Home}\n' >suite/a-fails.yaml
printf 'version: 1\nname: Second failure\nsteps:\n  - page: 1\n  - expect: {page: Home}\n' >suite/b-fails.yaml
printf 'version: 1\nname: Passes quickly\nsteps:\n  - expect: {page: Home}\n' >suite/c-passes.yaml
printf 'version: 1\nsteps:\n  - expect: {page: Home}\n' >aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.yaml
printf 'version: 1\ntick: 1ms\nsteps:\n  - expect: {page: Home}\n  - wait: 24h\n  - wait: 23h\n' >slow.yaml
printf 'version: 1\ntick: 1ms\ntimeout: 100ms\nsteps:\n  - expect: {page: Home}\n  - wait: 24h\n  - wait: 23h\n' >limited.yaml
"$program" --run suite --out earlier >/dev/null 2>&1

# Each case: what|arguments|lines that must be there (; between)|lines that must not|exit status
while IFS='|' read -r what arguments present absent status; do
  # shellcheck disable=SC2086
  output=$(env $arguments 2>&1)
  got=$?
  IFS=';' read -ra wanted <<<"$present"
  for line in "${wanted[@]}"; do grep -qxF -- "$line" <<<"$output" || fail "$what: no line '$line' in:"$'\n'"$output"; done
  IFS=';' read -ra unwanted <<<"$absent"
  for line in "${unwanted[@]}"; do ! grep -qF -- "$line" <<<"$output" || fail "$what: '$line' in:"$'\n'"$output"; done
  [ "$got" = "$status" ] || fail "$what: exit status $got, not $status"
done <<CASES
-x stops after the first failed file|$program --run suite -x --out x|SKIP suite/b-fails.yaml (not played: --max-failures 1 failed files reached);0 passed, 1 failed, 2 skipped|PASS suite/c-passes.yaml|1
--max-failures 2 plays on to the second|$program --run suite --max-failures 2 --out x|FAIL suite/b-fails.yaml:5: page is "Timezone" (1), expected "Home" (0);0 passed, 2 failed, 1 skipped||1
--max-failures 3 plays all|$program --run suite --max-failures 3 --out x|1 passed, 2 failed|skipped|1
--grep matches a path|$program --run suite --grep ^suite/a- --out x|0 passed, 1 failed|b-fails|1
--grep matches a name:|$program --run suite --grep quickly --out x|PASS suite/c-passes.yaml;1 passed, 0 failed|a-fails|0
--grep that matches nothing fails|$program --run suite --grep nothing-like-it --out x|FAIL --grep 'nothing-like-it' matches no file's path or name:;0 passed, 1 failed||1
--grep that is no pattern|$program --run suite --grep ( --out x|||2
--grep that backtracks without end|timeout -k 1 20 $program --run aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.yaml --grep ^(a+)+$ --out x|varnel-simulator: --grep '^(a+)+$' takes over 1 s to test one path or name (it backtracks without end, as nested repetition such as (a+)+ does): simplify it||2
--last-failed plays what failed there|$program --run suite --last-failed earlier --out x|0 passed, 2 failed|c-passes|1
--last-failed from another folder is no green run|env -C suite $program --run . --last-failed ../earlier --out ../x|cannot choose the files: --last-failed: none of the 2 files that failed in ../earlier (suite/a-fails.yaml, suite/b-fails.yaml) is a file from here: name them as that run did, from the folder it ran in||2
--last-failed of a folder without a run|$program --run suite --last-failed nowhere --out x|cannot choose the files: --last-failed: cannot read nowhere/run.json (an output folder of --run holds one)||2
--timeout stops a long file at its step|$program --run slow.yaml suite/c-passes.yaml --timeout 100ms --out x|FAIL slow.yaml:5: over its time limit of 0.1 s (wall time, --timeout) at step wait: 24h;1 passed, 1 failed|interrupted after|1
a file's timeout: wins|$program --run limited.yaml --timeout 1h --out x|FAIL limited.yaml:6: over its time limit of 0.1 s (wall time, its timeout:) at step wait: 24h|interrupted after|1
--timeout needs a unit it knows|$program --run suite --timeout 5years --out x|||2
--durations names the slowest|$program --run suite limited.yaml --durations 1 --out x|slowest 1 file:|suite/c-passes.yaml  |1
GitHub's annotations|GITHUB_ACTIONS=true GITHUB_STEP_SUMMARY=$work/summary.md $program --run suite --out x|::error file=suite/a-fails.yaml,line=4,title=scenario failed::suite/a-fails.yaml:4: page is "Live Radio / GPS" (2), expected "Home" (0)||1
no annotations elsewhere|$program --run suite --out x||::error|1
CASES
# -x in the JUnit file: one failure, two skipped, and the counts agree.
"$program" --run suite -x --out x --junit x/junit.xml >/dev/null 2>&1
python3 "$here/check_junit.py" x/junit.xml 3 1 || fail "-x: the JUnit file's counts"
[ "$(grep -c '<skipped message="not played: --max-failures 1 failed files reached"/>' x/junit.xml)" = 2 ] ||
  fail "-x: the files not played are not <skipped/> in the JUnit file"
grep -qxF '### Scenarios: 1 passed, 2 failed' summary.md || fail "no counts in the job summary: $(cat summary.md)"
grep -qF '| suite/b-fails.yaml | failed | suite/b-fails.yaml:5: page is "Timezone" (1), expected "Home" (0) |' summary.md ||
  fail "no failure in the job summary: $(cat summary.md)"
grep -qE '^ +[0-9.]+ s  limited\.yaml$' <("$program" --run suite limited.yaml --durations 1 --out x 2>&1) ||
  fail "--durations 1 does not name the slowest file"

# A file whose stored picture is a named pipe: the first play reads nothing (and fails), the retry
# reads the right picture (and passes).
printf 'version: 1\nsteps:\n  - snapshot: home\n' >flaky.yaml
cp flaky.yaml reference.yaml
"$program" --run reference.yaml --update --out x >/dev/null 2>&1
mkdir flaky.snapshots
mkfifo flaky.snapshots/home.png
"$program" --run flaky.yaml --retries 2 --out retried --junit retried/junit.xml >retried.log 2>&1 &
pid=$!
# The retry's picture is written once the first play has closed the pipe, so that it cannot reach
# the first play.
reading() { ls -l "/proc/$pid/fd" 2>/dev/null | grep -q 'flaky.snapshots/home.png'; }
timeout 5 sh -c ': >flaky.snapshots/home.png' || fail "the first play did not read its picture"
for _ in $(seq 500); do reading || break; sleep 0.01; done
timeout 5 sh -c 'cat reference.snapshots/home.png >flaky.snapshots/home.png' || fail "--retries did not play the file again"
wait $pid
status=$?
grep -qx 'FLAKY flaky.yaml' retried.log && grep -q '^     passed on try 2 of 3; try 1: flaky.yaml:3: snapshot "home"' retried.log &&
  grep -qx '1 of them flaky (passed on a retry)' retried.log || fail "the console does not name the flaky file: $(cat retried.log)"
[ "$status" = 0 ] || fail "a file that passed on a retry ended with $status"
grep -q '<system-out>flaky: passed on try 2 of 3' retried/junit.xml || fail "the JUnit file does not name the flaky file"
grep -q '<p class="flaky">flaky: passed on try 2 of 3' retried/report.html || fail "the report does not name the flaky file"

# Live progress: under --jobs a file's lines come when it ends, not after the one held before it.
rm flaky.snapshots/home.png && mkfifo flaky.snapshots/home.png
"$program" --run flaky.yaml suite/c-passes.yaml --jobs 2 --out live >live.log 2>&1 &
pid=$!
for _ in $(seq 500); do grep -q 'PASS suite/c-passes.yaml' live.log && break; sleep 0.01; done
grep -q 'PASS suite/c-passes.yaml' live.log || fail "--jobs 2 held a finished file's lines back behind a running one"
timeout 5 sh -c 'cat reference.snapshots/home.png >flaky.snapshots/home.png'
wait $pid

[ "$failed" = 0 ] && echo "--retries, --max-failures, -x, --grep, --last-failed, --timeout, --durations, GitHub and live progress: as documented"
exit "$failed"
