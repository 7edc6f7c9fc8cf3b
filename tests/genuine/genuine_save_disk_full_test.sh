#!/usr/bin/env bash
# Out of disk while a run saves a genuine Jet 4 file that it changed, on a
# tiny filesystem: the save must fail with a message that says the disk is
# full, the run must count it as a failed statement, the previous file must
# stay byte-identical, and no draft may be left beside it.
#
# Usage: genuine_save_disk_full_test.sh KELVRA WORKDIR
# Needs root to mount a small tmpfs; answers 77 (skipped) otherwise.
set -u
kelvra=$(realpath "$1")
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
cd "$work/mnt" || exit 1

printf 'CREATE TABLE t (id LONG CONSTRAINT pk PRIMARY KEY, note MEMO);\nINSERT INTO t VALUES (0, "x");\n' \
  >"$work/make.sql"
if ! "$kelvra" -g -c -- "$work/make.sql" target.mdb >/dev/null; then
  echo "FAILED: the previous file could not be made"
  exit 1
fi
cp target.mdb "$work/previous.mdb"
# Each doubling of a record of 1,000 characters: 2^13 records are 8 MB, four
# times what the filesystem holds.
{
  printf 'UPDATE t SET note = "%s";\n' "$(printf 'y%.0s' $(seq 1000))"
  for step in 1 2 4 8 16 32 64 128 256 512 1024 2048 4096; do
    printf 'INSERT INTO t SELECT id + %d AS id, note FROM t;\n' "$step"
  done
} >"$work/grow.sql"
output=$("$kelvra" -- "$work/grow.sql" target.mdb)
status=$?
echo "exit status $status:"
echo "$output"
if [ "$status" -ne 1 ]; then
  echo "FAILED: the failed save is not one failed statement (exit status 1)"
  exit 1
fi
if ! echo "$output" | grep -q "^\*\*\* Can't write the genuine database file.*disk is full"; then
  echo "FAILED: no message says that the save failed because the disk is full"
  exit 1
fi
if ! cmp -s "$work/previous.mdb" target.mdb; then
  echo "FAILED: the previous file changed"
  exit 1
fi
if ls | grep -q 'new-'; then
  echo "FAILED: a draft was left behind: $(ls)"
  exit 1
fi
echo "1 passed, 0 failed"
