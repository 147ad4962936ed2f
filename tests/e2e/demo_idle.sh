#!/usr/bin/env bash
# Between frames the demo sleeps. The demo runs twice at the launcher's smallest size and at one
# frame a second (the kit's SUNMAZE_LOOP_FRAME_RATE): once with the kit's loop told never to wait
# (SUNMAZE_LOOP_NEVER_WAITS), once as built. Over a few seconds of each, the share of time its main
# thread (which runs the loop, the hooks and hands the drawing to OpenGL) was running or ready to
# run is measured; the waiting loop's share must be less than MAX_RATIO of the never-waiting one's.
# Ready-to-run time counts because on a busy machine a spinning loop waits for a processor instead
# of running; the ratio, measured in one run of the same build, leaves out how fast the build is.
# The slow pace leaves the slowest build time to sleep through: under ThreadSanitizer a frame takes
# a quarter of a second of the main thread, most of it in the checks of the renderer's copies of
# whole pictures. Processor time and the software renderer's worker threads are reported, not
# compared: their share is the drawing's cost, not the loop's.
# Usage: demo_idle.sh EXECUTABLE MAX_RATIO
set -u
. "$(dirname "$0")/demo_lib.sh"
exe="$1"
max="$2"
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
export SUNMAZE_PRESENTATION_REPORT=1
hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "$1"; }
# Nanoseconds the thread ran and was ready to run (kernel's schedstat: run time, run-queue wait).
wanted() { awk '{printf "%.0f\n", $1 + $2}' "$1"; }

# measure NAME: starts the demo, picks 320x200, measures for 6 s after 5 s of warming up (the renderer compiles its first shaders on the main thread), leaves with Escape; sets main_wanted.
measure() {
  # Tab twice reaches the list; Down picks its first line, 320x200. The display lacks that mode:
  # the window covers the screen and the kit shows the 320 x 200 picture scaled.
  start_demo "$exe" Tab Tab Down 2>"$report"
  local size screen
  screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')
  size=$(window_size "$demo_wid")
  [ "$size" = "$screen" ] || fail "demo window is $size, expected the whole screen $screen"
  grep -q "^presentation: picture 320x200 " "$report" || fail "the picture is not 320x200: $(cat "$report")"
  sleep 5
  local main="/proc/$demo_pid/task/$demo_pid"
  local m0 p0 r0 w0 m1 p1 r1 w1
  m0=$(ticks "$main/stat"); p0=$(ticks "/proc/$demo_pid/stat"); r0=$(wanted "$main/schedstat"); w0=$(date +%s.%N)
  sleep 6
  m1=$(ticks "$main/stat"); p1=$(ticks "/proc/$demo_pid/stat"); r1=$(wanted "$main/schedstat"); w1=$(date +%s.%N)
  share() { awk -v a="$1" -v b="$2" -v unit="$3" -v w0="$w0" -v w1="$w1" 'BEGIN {printf "%.3f", (b - a) / unit / (w1 - w0)}'; }
  main_wanted=$(share "$r0" "$r1" 1e9)
  echo "$1 demo at 320x200 over $(awk -v a="$w0" -v b="$w1" 'BEGIN {printf "%.1f", b - a}') s: main thread running or ready $main_wanted of the time, $(share "$m0" "$m1" "$hz") cores; whole process $(share "$p0" "$p1" "$hz") cores"
  xdotool key Escape
  wait_exit 30
  [ "$demo_code" = "0" ] || fail "exit code $demo_code"
}

export SUNMAZE_LOOP_FRAME_RATE=1
export SUNMAZE_LOOP_NEVER_WAITS=1
measure never-waiting
busy=$main_wanted
unset SUNMAZE_LOOP_NEVER_WAITS
measure waiting
idle=$main_wanted
ratio=$(awk -v i="$idle" -v b="$busy" 'BEGIN {printf "%.3f", (b > 0 ? i / b : 1)}')
[ -n "$ratio" ] || fail "no ratio measured"
echo "waiting / never-waiting, time running or ready: $ratio (limit $max)"
awk -v r="$ratio" -v m="$max" 'BEGIN {exit !(r < m)}' || fail "the waiting loop's main thread wanted the processor $ratio as long as the never-waiting one's (limit $max)"
echo "PASS: idle between frames"
