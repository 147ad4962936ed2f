#!/usr/bin/env bash
# Between frames the demo sleeps: over a few seconds of running, its main thread (which runs the
# loop, the hooks and hands the drawing to OpenGL) uses well under one core; a loop that spins
# would keep it at a whole core. Run at the launcher's smallest size so that the drawing itself
# costs little. The software renderer's own worker threads are reported, not limited: their
# share is the drawing's cost, not the loop's.
# Usage: demo_idle.sh EXECUTABLE MAX_CORES
set -u
. "$(dirname "$0")/demo_lib.sh"
exe="$1"
max="$2"
# Tab twice reaches the list; Down picks its first line, 320x200. The display lacks that mode: the
# window covers the screen and the kit shows the 320 x 200 picture scaled.
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
export SUNMAZE_PRESENTATION_REPORT=1
start_demo "$exe" Tab Tab Down 2>"$report"
screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')
size=$(window_size "$demo_wid")
[ "$size" = "$screen" ] || fail "demo window is $size, expected the whole screen $screen"
grep -q "^presentation: picture 320x200 " "$report" || fail "the picture is not 320x200: $(cat "$report")"
sleep 1.5
ticks() { awk '{print $14 + $15}' "$1"; }
hz=$(getconf CLK_TCK)
m0=$(ticks "/proc/$demo_pid/task/$demo_pid/stat"); p0=$(ticks "/proc/$demo_pid/stat"); w0=$(date +%s.%N)
sleep 3
m1=$(ticks "/proc/$demo_pid/task/$demo_pid/stat"); p1=$(ticks "/proc/$demo_pid/stat"); w1=$(date +%s.%N)
share() { awk -v a="$1" -v b="$2" -v hz="$hz" -v w0="$w0" -v w1="$w1" 'BEGIN {printf "%.3f", (b - a) / hz / (w1 - w0)}'; }
cores=$(share "$m0" "$m1")
echo "demo at 320x200 over $(awk -v a="$w0" -v b="$w1" 'BEGIN {printf "%.1f", b - a}') s: main thread $cores cores, whole process $(share "$p0" "$p1") cores"
xdotool key Escape
wait_exit 20
[ "$demo_code" = "0" ] || fail "exit code $demo_code"
awk -v c="$cores" -v m="$max" 'BEGIN {exit !(c < m)}' || fail "the demo kept $cores cores busy (limit $max)"
echo "PASS: idle between frames"
