#!/usr/bin/env bash
# The program writes no files: a run through the launcher opens no file for writing and makes,
# renames or removes none (its toolkit's preference files included, in the home folder and, run
# as root, under /etc). Watched with strace, so that other programs on the machine do not count.
#   launcher_writes_nothing.sh <sunmaze>
# Runs inside with-xvfb.sh with a window manager.
set -uo pipefail
sunmaze="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"

HOME="$work/home" strace -f -qq -o "$work/trace" \
  -e trace=open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,truncate "$sunmaze" &
pid=$!
deadline=$((SECONDS + 60))
launcher=""
while [ -z "$launcher" ] && [ $SECONDS -lt $deadline ] && kill -0 $pid 2>/dev/null; do
  launcher="$(xdotool search --onlyvisible --name "^Sunmaze - burning flames / smoky cinders\$" 2>/dev/null | head -1)"
  [ -n "$launcher" ] || sleep 0.1
done
[ -n "$launcher" ] || { echo "FAIL: the launcher never showed"; kill $pid 2>/dev/null; exit 1; }
# Escape leaves the launcher (status 0) once it has the focus; ask until the program has ended.
while kill -0 $pid 2>/dev/null && [ $SECONDS -lt $deadline ]; do
  xdotool windowactivate "$launcher" key Escape 2>/dev/null
  sleep 0.2
done
kill -0 $pid 2>/dev/null && { echo "FAIL: the launcher did not end on Escape within 60 s"; kill $pid; exit 1; }
wait $pid; status=$?
[ $status -eq 0 ] || { echo "FAIL: exit status $status after Escape"; exit 1; }

grep -q 'openat(' "$work/trace" || { echo "FAIL: strace saw no file opened: $(head -3 "$work/trace")"; exit 1; }
writes="$(grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|creat\(|mkdir|rename|unlink|truncate\(' "$work/trace" | grep -v '"/dev/')"
[ -z "$writes" ] || { echo "FAIL: the run wrote files:"; echo "$writes"; exit 1; }
echo "PASS: nothing written ($(grep -c 'open' "$work/trace") files opened, all for reading)"
