#!/usr/bin/env bash
# The other ways out of a running demo: a close request from the window manager, and Ctrl+C
# (SIGINT) or SIGTERM to the process. Each ends the program with exit code 0 and no demo window.
# Usage: demo_ways_out.sh EXECUTABLE close|SIGINT|SIGTERM
set -u
. "$(dirname "$0")/demo_lib.sh"
exe="$1"
way="$2"
start_demo "$exe"
sleep 1
kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended by itself"
case "$way" in
    close) wmctrl -c "$DEMO_TITLE" || fail "wmctrl could not send the close request" ;;
    SIGINT | SIGTERM) kill -s "${way#SIG}" "$demo_pid" ;;
    *) fail "unknown way out $way" ;;
esac
wait_exit 20
[ "$demo_code" = "0" ] || fail "exit code $demo_code after $way"
demo_window_gone || fail "demo window still there after $way"
echo "PASS: $way ends the demo with exit code 0"
