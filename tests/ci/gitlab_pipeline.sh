#!/bin/bash
# Runs the GitLab pipeline of docs/ci.md as written, with gitlab-ci-local's shell executor (no
# Docker) and its jobs isolated from each other, on a fresh clone of a small suite: a subfolder, a
# file that fails on purpose, a mesh. The clone's scripts/run is the program under test instead of
# a build of its own. The merged report must hold every file once with the counts of one serial
# run of the suite, and the merge must end with exit status 1 (a file failed).
# Usage: gitlab_pipeline.sh <varnel-simulator>; exit status 77: skipped (no npm registry).
set -u
here=$(cd "$(dirname "$0")" && pwd)
repository=$(cd "$here/../.." && pwd)
program=$(realpath "$1")
"$here/install_tools.sh" || exit $?
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

origin=$work/origin
mkdir -p "$origin/scenarios/mesh" "$origin/scripts"
cp -r "$repository"/scenarios/boot-splash-to-home.{yaml,snapshots} "$repository"/scenarios/lock-and-unlock.{yaml,snapshots} \
  "$origin/scenarios/"
cp -r "$repository"/scenarios/mesh/out-of-range.{yaml,snapshots} "$origin/scenarios/mesh/"
printf 'version: 1\nsteps:\n  - page: 2\n  - expect: {page: Home}\n' >"$origin/scenarios/fails-on-purpose.yaml"
printf '#!/bin/sh\nexec %s "$@"\n' "'$program'" >"$origin/scripts/run"
chmod +x "$origin/scripts/run"
"$here/doc_block.sh" "$repository/docs/ci.md" .gitlab-ci.yml >"$origin/.gitlab-ci.yml" || exit 1
git -C "$origin" init -q -b main
git -C "$origin" -c user.name=test -c user.email=test@example.invalid add -A
git -C "$origin" -c user.name=test -c user.email=test@example.invalid commit -qm suite
git clone -q "$origin" "$work/clone"
# As a clone of a GitLab project: gitlab-ci-local takes its CI_PROJECT_* variables from the remote.
git -C "$work/clone" remote set-url origin https://gitlab.example.invalid/lab/suite.git

serial=$("$program" --run "$work/clone/scenarios" --out "$work/serial" 2>&1 | grep -E '^[0-9]+ passed, [0-9]+ failed$')
cd "$work/clone" || exit 1
env -u CI_NODE_INDEX -u CI_NODE_TOTAL HOME="$work/home" \
  "$here/node_modules/.bin/gitlab-ci-local" --shell-isolation --no-color --artifacts-to-source >"$work/pipeline.log" 2>&1
pipeline=$?

failed=0
fail() { echo "FAIL: $*"; failed=1; }
merged=$(grep -E 'scenario-report.*[0-9]+ passed, [0-9]+ failed$' "$work/pipeline.log" | grep -oE '[0-9]+ passed, [0-9]+ failed$')
[ "$serial" = "3 passed, 1 failed" ] || fail "the serial run says '$serial'"
[ "$merged" = "$serial" ] || fail "the merged report says '$merged', one serial run '$serial'"
for shard in 1 2 3 4; do
  grep -qE "scenarios: \[$shard/4\].*shard $shard of 4 \(--shard auto read CI_NODE_INDEX and CI_NODE_TOTAL\)" "$work/pipeline.log" ||
    fail "job $shard/4 did not name its shard"
done
grep -qE 'scenario-report +finished in .*FAIL 1' "$work/pipeline.log" || fail "the merge did not fail for the failed file"
for file in merged/report.html merged/junit.xml merged/run.json; do [ -s "$file" ] || fail "no $file"; done
[ "$(grep -c '<testcase ' merged/junit.xml 2>/dev/null)" = 4 ] || fail "merged/junit.xml does not hold the 4 files once each"
if [ "$failed" != 0 ] || [ "$pipeline" = 0 ]; then
  [ "$pipeline" = 0 ] && echo "FAIL: the pipeline passed though a file failed"
  cat "$work/pipeline.log"
  exit 1
fi
echo "the documented GitLab pipeline: 4 shard jobs and their merge, $merged, as one serial run"
