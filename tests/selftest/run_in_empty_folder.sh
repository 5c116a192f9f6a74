#!/bin/sh
# Runs PROGRAM ARGS... in a fresh empty folder, then reports its exit status and what it left
# there, so that a ctest regular expression checks the message and the disk together.
program=$1
shift
folder=$(mktemp -d)
cd "$folder" || exit 1
"$program" "$@" 2>&1
echo "exit status $?"
echo "left in the folder:"
ls -A
cd / && rm -rf "$folder"
