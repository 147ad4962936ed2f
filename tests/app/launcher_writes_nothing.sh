#!/usr/bin/env bash
# The program writes no files: a run through the launcher opens no file for writing and makes,
# renames or removes none (its toolkit's preference files included, in the home folder and, run
# as root, under /etc). Watched with strace, so that other programs on the machine do not count.
#   launcher_writes_nothing.sh <sunmaze>
# Runs inside with-xvfb.sh with a window manager.
set -uo pipefail
. "$(dirname "$0")/../lib.sh"
sunmaze="$1"
work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
mkdir "$work/home"

launcher_shown() {
  launcher="$(xdotool search --onlyvisible --name "^Sunmaze - burning flames / smoky cinders\$" 2>/dev/null | head -1)"
  [ -n "$launcher" ]
}
# Escape leaves the launcher (status 0) once it has the focus: asked until the program has ended.
ended_on_escape() {
  kill -0 "$pid" 2>/dev/null || return 0
  xdotool windowactivate "$launcher" key Escape 2>/dev/null
  ! kill -0 "$pid" 2>/dev/null
}

# LeakSanitizer's end-of-run check cannot work under ptrace: a sanitizer build skips it here.
HOME="$work/home" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -f -qq -o "$work/trace" \
  -e trace=open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,truncate "$sunmaze" &
pid=$!
wait_for 60 launcher_shown || fail "the launcher never showed"
wait_for 60 ended_on_escape || fail "the launcher did not end on Escape"
wait "$pid"; status=$?; pid=""
[ $status -eq 0 ] || fail "exit status $status after Escape"

grep -q 'openat(' "$work/trace" || fail "strace saw no file opened: $(head -3 "$work/trace")"
# Devices are no files; ThreadSanitizer's runtime maps a scratch file of its own in /tmp.
writes="$(grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|creat\(|mkdir|rename|unlink|truncate\(' "$work/trace" |
          grep -v -e '"/dev/' -e '"/tmp/tsan\.rodata\.[0-9]*"')"
[ -z "$writes" ] || fail "the run wrote files:
$writes"
echo "PASS: nothing written ($(grep -c 'open' "$work/trace") files opened, all for reading)"
