#!/bin/sh
# A clone made where text files are checked out with CRLF (core.autocrlf=true, as on Windows)
# still gets the reference list with LF endings. Usage: clone_keeps_lf.sh <source tree>; 77 = skipped.
source=$1
command -v git >/dev/null || { echo "SKIP: git is not installed"; exit 77; }
git -c safe.directory='*' -C "$source" rev-parse --verify -q HEAD >/dev/null || { echo "SKIP: not a git checkout"; exit 77; }
clone=$(mktemp -d)
trap 'rm -rf "$clone"' EXIT
# git's notices (a detached HEAD in the source, as in CI checkouts) are shown only when the clone fails.
git -c safe.directory='*' clone -q -c core.autocrlf=true "$source" "$clone/repository" 2>"$clone/notices" || {
  cat "$clone/notices"
  exit 1
}
list=$clone/repository/simulator/V2-REFERENCE-SHA256SUMS
if grep -q "$(printf '\r')" "$list"; then
  echo "CRLF in $list"
  exit 1
fi
echo "LF only: $(wc -l <"$list") lines"
