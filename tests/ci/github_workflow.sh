#!/bin/bash
# Checks the GitHub workflow of docs/ci.md with actionlint (the workflow's schema and its
# expressions). Exit status 77: skipped (no npm registry).
set -u
here=$(cd "$(dirname "$0")" && pwd)
"$here/install_tools.sh" || exit $?
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/.github/workflows"
workflow=$work/.github/workflows/scenarios.yml
"$here/doc_block.sh" "$here/../../docs/ci.md" .github/workflows/scenarios.yml >"$workflow" || exit 1
cd "$here" && node github_workflow.mjs "$workflow"
