#!/usr/bin/env bash
# Out of disk: a run whose database lives on a tiny filesystem must fail its
# statements with a clear description, and leave a database that opens with
# every statement that succeeded before intact.
#
# Usage: disk_full_test.sh KELVRA WORKDIR
# Needs root to mount a small tmpfs; answers 77 (skipped) otherwise.
set -u
kelvra=$(realpath "$1")
work=$2
# A run killed before its trap leaves its tmpfs mounted: clear it first.
while mountpoint -q "$work/mnt" 2>/dev/null; do umount "$work/mnt" || break; done
rm -rf "$work"
mkdir -p "$work/mnt" "$work/copy"
if [ "$(id -u)" != 0 ] || ! mount -t tmpfs -o size=1m tmpfs "$work/mnt" 2>/dev/null; then
  echo "skipped: mounting a small tmpfs needs root"
  exit 77
fi
trap 'cd / && umount "$work/mnt" 2>/dev/null' EXIT

# 1,000 records of 500 characters each is twice what the filesystem holds.
value=$(printf 'x%.0s' $(seq 1 200))
{
  echo "CREATE TABLE t (id LONG CONSTRAINT pk PRIMARY KEY, v MEMO);"
  for i in $(seq 1 1000); do
    echo "INSERT INTO t (id, v) VALUES ($i, \"$value$value$i\");"
  done
} > "$work/fill.sql"

cd "$work" || exit 1
"$kelvra" -c -v fill.sql mnt/full.mdb > fill.out
status=$?
inserted=$(grep -c 'record(s) inserted' fill.out)
failed=$(grep -c '^\*\*\* Line' fill.out)
echo "exit status $status, $inserted records inserted, $failed statements failed"
if [ "$status" -eq 0 ] || [ "$failed" -eq 0 ]; then
  echo "FAILED: a full disk was not reported"
  exit 1
fi
if ! grep -q -i -E 'full|space' fill.out; then
  echo "FAILED: the description does not say that the disk is full:"
  grep '^\*\*\* Line' fill.out | head -3
  exit 1
fi

# With room again, the database opens and holds every record that was inserted.
cp mnt/full.mdb* copy/
echo "SELECT Count(*) AS n FROM t;" > count.sql
"$kelvra" count.sql copy/full.mdb > count.out
count=$(sed -n '5p' count.out)
if [ "$count" != "$inserted" ]; then
  echo "FAILED: the database holds '$count' records, $inserted were reported inserted"
  cat count.out
  exit 1
fi

# With -t the failed statements roll the whole run back: the run says so, and
# the file holds just what it held before the run.
rm -f mnt/full.mdb* copy/full.mdb*
printf 'CREATE TABLE t (id LONG);\nINSERT INTO t VALUES (1);\n' > small.sql
"$kelvra" -c small.sql mnt/full.mdb > small.out
# In one transaction each page is written once: 3,000 records overfill it.
{
  echo "CREATE TABLE u (id LONG CONSTRAINT pk PRIMARY KEY, v MEMO);"
  for i in $(seq 1 3000); do
    echo "INSERT INTO u (id, v) VALUES ($i, \"$value$value$i\");"
  done
} > fill_u.sql
"$kelvra" -t fill_u.sql mnt/full.mdb > all.out
status=$?
if [ "$status" -eq 0 ] || ! grep -q '^Transaction rolled back' all.out; then
  echo "FAILED: a -t run on a full disk was not rolled back (exit status $status):"
  tail -5 all.out
  exit 1
fi
cp mnt/full.mdb* copy/
printf 'SELECT Count(*) AS n FROM t;\nSELECT Count(*) AS n FROM u;\n' > count.sql
"$kelvra" count.sql copy/full.mdb > count.out
if [ "$(sed -n '5p' count.out)" != 1 ] || ! grep -q "'u' does not exist" count.out; then
  echo "FAILED: after the rolled-back -t run the database holds:"
  cat count.out
  exit 1
fi
echo "2 passed, 0 failed"
