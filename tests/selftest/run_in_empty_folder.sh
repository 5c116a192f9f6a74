#!/bin/sh
# Runs PROGRAM ARGS... in a fresh empty folder, then reports its exit status and what it left
# there, so that a ctest regular expression checks the message and the disk together. $PREPARE, when
# set, is run in the folder first (files the program has to leave alone), and files it made are shown.
program=$1
shift
folder=$(mktemp -d)
cd "$folder" || exit 1
[ -n "$PREPARE" ] && sh -c "$PREPARE"
"$program" "$@" 2>&1
echo "exit status $?"
echo "left in the folder:"
for file in $(ls -A); do
  if [ -f "$file" ]; then echo "$file: $(cat "$file")"; else echo "$file"; fi
done
cd / && rm -rf "$folder"
