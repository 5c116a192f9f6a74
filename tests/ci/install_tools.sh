#!/bin/bash
# Makes the pinned CI tools (package-lock.json) available as tests/ci/node_modules. They are
# installed once per machine and lock file, into the cache folder beside npm's own cache, and each
# clone links to them: an install takes some 40 s of a two-core machine, which every fresh clone
# paid again. One test at a time installs, the others wait. Exit status 77 (the tests' "skipped")
# when the npm registry cannot be reached, saying so.
set -u
cd "$(dirname "$0")" || exit 1
key=$(sha256sum package-lock.json | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/varnel-oled-lab
tools=$cache/ci-tools-$key
mkdir -p "$cache" || exit 1
exec 9>"$cache/ci-tools.lock"
flock 9
if [ ! -d "$tools/node_modules" ]; then
  command -v npm >/dev/null || { echo "skipped: no npm (scripts/setup web installs it)"; exit 77; }
  # Installed beside its final place and renamed there whole, so that a killed install is never
  # taken for a finished one.
  staging=$(mktemp -d "$cache/ci-tools-$key.tmp-XXXXXX") || exit 1
  cp package.json package-lock.json "$staging/"
  if ! (cd "$staging" && npm ci --no-audit --no-fund --loglevel=error) >"$staging/npm.log" 2>&1; then
    log=$(cat "$staging/npm.log")
    rm -rf "$staging"
    if ! timeout 30 npm ping >/dev/null 2>&1; then
      echo "skipped: the npm registry cannot be reached, so the CI tools cannot be installed"
      exit 77
    fi
    echo "$log"
    exit 1
  fi
  rm -rf "$tools" && mv "$staging" "$tools" || exit 1
fi
# A folder left by an earlier version of this script is replaced by the link.
[ -L node_modules ] || rm -rf node_modules
ln -sfn "$tools/node_modules" node_modules
