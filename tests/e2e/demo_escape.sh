#!/usr/bin/env bash
# Escape in the demo ends the program with exit code 0; the window is gone afterwards.
# Usage: demo_escape.sh EXECUTABLE [xdotool key name for Escape, e.g. alt+Escape]
set -u
. "$(dirname "$0")/demo_lib.sh"
exe="$1"
key="${2:-Escape}"
start_demo "$exe"
size=$(window_size "$demo_wid")
[ "$size" = "1920x1080" ] || fail "demo window is $size, expected 1920x1080 (no row chosen)"
# The launch title is replaced by the application's before the window opens.
xdotool search --name '^Sunmaze$' >/dev/null 2>&1 && fail "a window shows the launch title"
sleep 1
kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended before the key"
wait_for 20 activate "$demo_wid" || fail "the demo window never got the focus"
xdotool key "$key"
wait_exit 20
[ "$demo_code" = "0" ] || fail "exit code $demo_code after $key"
demo_window_gone || fail "demo window still there"
echo "PASS: $key ends the demo with exit code 0"
