#!/bin/bash
# --jobs and --merge against one serial run of the same folder, which holds a passing scenario with
# pictures, a failing one, one that does not compile, two mesh files of the same name in two folders
# (their picture folders and radio log links must not clash), two files of one name whose pictures
# differ from the stored ones (their messages name their own picture folders) and an empty folder:
# - --run with jobs gives the serial run's console lines (each file's lines together, in the order
#   the files finish), exit status, report, JUnit file and record (apart from times) and the same
#   pictures;
# - the output folders of 4 shards merged give the same, and a merge that cannot be one run's is
#   refused with exit status 2 and nothing written.
# Usage: parallel_runs.sh <varnel-simulator>, from the repository root.
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset CI_NODE_INDEX CI_NODE_TOTAL GTEST_SHARD_INDEX GTEST_TOTAL_SHARDS  # a CI job's own shard is not this test's

fixture=$work/fixture
mkdir -p "$fixture/suite" "$fixture/other" "$fixture/empty"
cp -r scenarios/boot-splash-to-home.yaml scenarios/boot-splash-to-home.snapshots "$fixture/suite/"
cp -r scenarios/mesh/out-of-range.yaml scenarios/mesh/out-of-range.snapshots "$fixture/suite/"
cp -r scenarios/mesh/out-of-range.yaml scenarios/mesh/out-of-range.snapshots "$fixture/other/"
for folder in suite other; do
  cp scenarios/boot-splash-to-home.yaml "$fixture/$folder/differs.yaml"
  cp -r scenarios/boot-splash-to-home.snapshots "$fixture/$folder/differs.snapshots"
  cp scenarios/lock-and-unlock.snapshots/locked.png "$fixture/$folder/differs.snapshots/home.png"
done
printf 'version: 1\nsteps:\n  - page: 2\n  - expect: {page: Home}\n' >"$fixture/suite/fails.yaml"
printf 'version: 1\nsteps:\n  - jump: 3\n' >"$fixture/suite/refused.yaml"
paths=("$fixture/suite" "$fixture/other" "$fixture/empty")

failed=0
check() {  # check WHAT COMMAND...: COMMAND must succeed
  local what=$1
  shift
  "$@" || { echo "FAIL: $what"; failed=1; }
}
# A run's file without times, its output folder named OUT.
without_times() { sed -E "s/ time=\"[0-9.]+\"//g; s/\"seconds\": [0-9.]+//g; s#$work/[a-z0-9-]+#OUT#g" "$1"; }
# The console lines with the output folder named OUT, and the exit status.
console() {  # console NAME COMMAND...
  local name=$1
  shift
  "$@" >"$work/$name.raw" 2>&1
  echo "exit status $?" >>"$work/$name.raw"
  sed "s#$work/$name#OUT#g" "$work/$name.raw" >"$work/$name.txt"
}
run() {  # run NAME [OPTION...]: the fixture's run into $work/NAME
  local name=$1
  shift
  console "$name" "$program" --run "${paths[@]}" --out "$work/$name" --junit "$work/$name/junit.xml" "$@"
}
# Each file's block of console lines as one line ("wrote" lines, its verdict, the lines indented
# below it), sorted: under --jobs the blocks come as the files finish.
blocks() {
  awk '/^(PASS|FAIL|FLAKY|SKIP) / { if (block != "" && !wrote) print block; block = (wrote ? block "|" : "") $0; wrote = 0; next }
       /^wrote / { if (block != "" && !wrote) print block; block = (wrote ? block "|" : "") $0; wrote = 1; next }
       /^     / { block = block "|" $0; next }
       { if (block != "") print block; block = ""; wrote = 0; print }
       END { if (block != "") print block }' "$1" | sort
}
same_as_serial() {  # same_as_serial NAME: console, reports, record and pictures
  check "$1: console lines and exit status" cmp -s <(blocks "$work/serial.txt") <(blocks "$work/$1.txt")
  check "$1: report" cmp -s <(without_times "$work/serial/report.html") <(without_times "$work/$1/report.html")
  check "$1: JUnit apart from times" cmp -s <(without_times "$work/serial/junit.xml") <(without_times "$work/$1/junit.xml")
  check "$1: run.json apart from times" cmp -s <(without_times "$work/serial/run.json") <(without_times "$work/$1/run.json")
  # The manifest lists the same files, in the order the processes wrote them (and the folders each
  # made, which differ: a run lists the folder of a file that plays nothing, a merge copies none).
  listed() { grep -v '/$' "$1" | sort; }
  check "$1: files listed" cmp -s <(listed "$work/serial/run-files.txt") <(listed "$work/$1/run-files.txt")
  check "$1: pictures and radio logs" diff -r -x junit.xml -x run.json -x run-files.txt -x report.html "$work/serial" "$work/$1"
}

run serial
for expected in "PASS $fixture/suite/boot-splash-to-home.yaml" "FAIL $fixture/suite/fails.yaml:4:" \
                "FAIL $fixture/suite/refused.yaml:3:" "FAIL $fixture/empty:1:1: no scenario files" \
                "out-of-range-2/radio-log.jsonl" "diff in $work/serial/differs-2)" "exit status 1"; do
  check "the serial run shows '$expected'" grep -qF "$expected" "$work/serial.raw" "$work/serial/report.html"
done

for jobs in "-j 2" "--jobs 3" "--jobs 0"; do
  name="jobs-${jobs##* }"
  # shellcheck disable=SC2086
  run "$name" $jobs
  same_as_serial "$name"
done

for k in 1 2 3 4; do run "shard$k" --shard "$k/4"; done
console merged "$program" --merge "$work/merged" "$work"/shard{1,2,3,4}
same_as_serial merged

# Refused merges: the reason, exit status 2, and no OUT folder.
mkdir -p "$work/broken"
echo "{" >"$work/broken/run.json"
refused() {  # refused REASON DIR...
  local reason=$1
  shift
  console refused "$program" --merge "$work/refused" "$@"
  check "merge refused with '$reason'" grep -qE "^cannot merge: $reason" "$work/refused.raw"
  check "merge refused with exit status 2" grep -qx "exit status 2" "$work/refused.raw"
  check "a refused merge writes nothing" test ! -e "$work/refused"
}
refused "$fixture/suite/[a-z-]+\\.yaml was played by two of the runs: $work/shard[1-4] and $work/serial" \
  "$work"/shard{1,2,3,4} "$work/serial"
refused "$fixture/empty holds no run.json \\(the output folder of a --run has one\\)" "$work/shard1" "$fixture/empty"
refused "$work/broken/run.json: not JSON \\(byte [0-9]+: " "$work/broken"
console self "$program" --merge "$work/shard1" "$work/shard1"
check "merge into one of its folders refused" grep -qF "cannot merge: the merged folder $work/shard1 is the input folder $work/shard1" "$work/self.raw"
console parent "$program" --merge "$work" "$work/shard1"
check "merge into a folder holding one of its folders refused" \
  grep -qF "cannot merge: the merged folder $work holds the input folder $work/shard1" "$work/parent.raw"

[ "$failed" = 0 ] && echo "--jobs 2, 3 and 0 and 4 shards merged: as one serial run; 4 merges refused"
exit "$failed"
