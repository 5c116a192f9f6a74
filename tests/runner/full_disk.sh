#!/bin/sh
# --run and --merge on a full disk (a 200 KB tmpfs, filled up): every output that cannot be written
# is named with the system's reason, and the run ends with status 2, an output error, also when every
# scenario passed; a merge writes no report and leaves no empty file. On the same disk made read-only,
# both say so before playing or copying. Needs a tmpfs it may mount (root); elsewhere the test is
# skipped (77).
# Usage: full_disk.sh <varnel-simulator>, from the repository root.
program=$1
disk=$(mktemp -d)
said=$(mktemp)
shard=$(mktemp -d)
trap 'umount "$disk" 2>/dev/null; rmdir "$disk"; rm -rf "$said" "$shard"' EXIT
if ! mount -t tmpfs -o size=200k tmpfs "$disk" 2>/dev/null; then
  echo "SKIP: cannot mount a tmpfs here"
  exit 77
fi
"$program" --run scenarios/boot-splash-to-home.yaml --out "$shard" >/dev/null
mkdir "$disk/passing" "$disk/mesh" "$disk/merged"
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null  # until the disk is full

# What the run says, with the disk's place as DISK, and how it ends.
run() {
  "$program" "$@" >"$said" 2>&1
  status=$?
  sed "s|$disk|DISK|g; s|$shard|SHARD|g" "$said"
  echo "exit status $status"
}

echo "== a scenario that passes"
run --run scenarios/boot-splash-to-home.yaml --out "$disk/passing" --junit "$disk/junit.xml"
echo "== a mesh"
run --run scenarios/mesh/out-of-range.yaml --out "$disk/mesh"
echo "== a merge"
run --merge "$disk/merged" "$shard"
echo "== left over: $(find "$disk" -name '*.tmp-*' | wc -l), empty files: $(find "$disk" -empty -type f | wc -l)"
mount -o remount,ro "$disk"
echo "== read-only"
run --run scenarios/boot-splash-to-home.yaml --out "$disk/passing"
run --merge "$disk/merged" "$shard"
