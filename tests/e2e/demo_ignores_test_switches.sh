#!/usr/bin/env bash
# The program is paced by its own settings whatever the environment holds: the main loop's test
# switches, which only test builds read, leave the real demo animating (a frame rate of 1e-300 a
# second would freeze its picture after the first frame, and the timed end would never come).
#   demo_ignores_test_switches.sh EXECUTABLE
# Runs inside with-xvfb.sh with a window manager.
set -u
. "$(dirname "$0")/demo_lib.sh"
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
demo_err="$work/err"
export SUNMAZE_LOOP_FRAME_RATE=1e-300 SUNMAZE_LOOP_NEVER_WAITS=1
start_demo "$exe"

# The picture keeps changing: of successive screenshots, three in a row each differ from the one
# before (a frozen loop leaves at most the change from the window's first frame).
shot() { import -window root -depth 8 rgb:"$1" 2>/dev/null; }
# changed_three_times: takes a screenshot; true once three in a row have each differed from the
# one before.
changed_three_times() {
    shot "$work/next.rgb"
    if cmp -s "$work/previous.rgb" "$work/next.rgb"; then changes=0; else changes=$((changes + 1)); fi
    mv "$work/next.rgb" "$work/previous.rgb"
    [ $changes -ge 3 ]
}
changes=0
shot "$work/previous.rgb"
wait_for 30 changed_three_times ||
    fail "the picture stood still within 30 s with the loop's test switches in the environment"
xdotool key Escape
wait_exit 30
[ "$demo_code" = 0 ] || fail "exit status $demo_code after Escape: $(cat "$demo_err")"
echo "PASS: the demo animates and ends on Escape with the loop's test switches in its environment"
