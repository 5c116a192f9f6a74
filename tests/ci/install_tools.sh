#!/bin/bash
# Installs the pinned CI tools (package-lock.json) into tests/ci/node_modules, again only when the
# lock file changed; one test at a time installs, the others wait. Exit status 77 (the tests'
# "skipped") when the npm registry cannot be reached, saying so.
set -u
cd "$(dirname "$0")" || exit 1
exec 9>.install.lock
flock 9
stamp=node_modules/.varnel-lock
cmp -s package-lock.json "$stamp" 2>/dev/null && exit 0
command -v npm >/dev/null || { echo "skipped: no npm (scripts/setup web installs it)"; exit 77; }
if ! npm ci --no-audit --no-fund --loglevel=error >npm.log 2>&1; then
  if ! timeout 30 npm ping >/dev/null 2>&1; then
    echo "skipped: the npm registry cannot be reached, so the CI tools cannot be installed"
    exit 77
  fi
  cat npm.log
  exit 1
fi
cp package-lock.json "$stamp"
