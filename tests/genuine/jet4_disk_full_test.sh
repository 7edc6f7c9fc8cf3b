#!/usr/bin/env bash
# Out of disk while the Jet 4 writer writes a file over an existing one on a
# tiny filesystem: the write must fail and say that the disk is full, and the
# previous file must stay byte-identical, with no draft left beside it.
#
# Usage: jet4_disk_full_test.sh WRITE_TOOL WORKDIR
# Needs root to mount a small tmpfs; answers 77 (skipped) otherwise.
set -u
tool=$(realpath "$1")
work=$2
# A run killed before its trap leaves its tmpfs mounted: clear it first.
while mountpoint -q "$work/mnt" 2>/dev/null; do umount "$work/mnt" || break; done
rm -rf "$work"
mkdir -p "$work/mnt"
if [ "$(id -u)" != 0 ] || ! mount -t tmpfs -o size=2m tmpfs "$work/mnt" 2>/dev/null; then
  echo "skipped: mounting a small tmpfs needs root"
  exit 77
fi
trap 'cd / && umount "$work/mnt" 2>/dev/null' EXIT

if ! "$tool" small "$work/mnt/target.mdb"; then
  echo "FAILED: the previous file could not be written"
  exit 1
fi
cp "$work/mnt/target.mdb" "$work/previous.mdb"
# 100,000 records take about 10 MB, five times what the filesystem holds.
output=$("$tool" large 100000 "$work/mnt/target.mdb")
status=$?
echo "exit status $status: $output"
if [ "$status" -eq 0 ]; then
  echo "FAILED: a full disk was not reported"
  exit 1
fi
if ! echo "$output" | grep -q -i 'disk is full'; then
  echo "FAILED: the description does not say that the disk is full"
  exit 1
fi
if ! cmp -s "$work/previous.mdb" "$work/mnt/target.mdb"; then
  echo "FAILED: the previous file changed"
  exit 1
fi
if ls "$work/mnt" | grep -q 'new-'; then
  echo "FAILED: a draft was left behind: $(ls "$work/mnt")"
  exit 1
fi
echo "1 passed, 0 failed"
