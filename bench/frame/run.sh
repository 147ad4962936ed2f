#!/usr/bin/env bash
# Frame times of the real demo against the bare OpenGL calls of one frame, under Xvfb with Mesa's
# software renderer, and the cost of glibc trimming the heap after every free:
#   bench/frame/run.sh [BUILD_DIR] [FRAMES_PER_ROUND] [ROUNDS]
# Demo and bare loop take turns in one process on a virtual display of the frame's size; the
# trimming figures come from processes of their own, since the setting is process-wide. The
# presentation figures compare the demo drawn straight into the window with the same frames drawn
# off screen and shown scaled, as where the display lacks the mode.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
frames="${2:-100}"
rounds="${3:-4}"
bench="$build/bench/frame_bench"
[ -x "$bench" ] || bench="$(find "$build" -name frame_bench -type f -perm -u+x | head -1)"
xvfb="$here/../../scripts/with-xvfb.sh"

printf '%-12s %-10s %10s %10s %7s %8s\n' run size median_ms p95_ms frames samples
for size in 640x480 1920x1080; do
  out="$(bash "$xvfb" "$size" -- "$bench" both "$size" "$frames" "$rounds" 2>/dev/null | grep -E '^(demo|bare)')"
  out+=$'\n'"$(bash "$xvfb" "$size" -- "$bench" bare "$size" "$frames" --glibc-trim 2>/dev/null | grep -E '^bare')"
  out+=$'\n'"$(bash "$xvfb" "$size" -- "$bench" demo "$size" "$frames" --glibc-trim 2>/dev/null | grep -E '^demo')"
  # Direct and scaled presentation in turn, in one process.
  out+=$'\n'"$(bash "$xvfb" "$size" -- "$bench" present "$size" "$frames" "$rounds" 2>/dev/null | grep -E '^demo-(direct|scaled)')"
  printf '%s\n' "$out" | awk '{ printf "%-12s %-10s %10s %10s %7s %8s\n", $1, $2, $3, $4, $5, $6 }'
  printf '%s\n' "$out" | awk -v size="$size" '
    { median[$1] = $3; p95[$1] = $4 }
    END {
      printf "%s: demo/bare median %.3f, p95 %.3f (goal: at most 1.10)\n", size,
             median["demo"] / median["bare"], p95["demo"] / p95["bare"]
      printf "%s: glibc trimming on/off: bare median x%.2f, demo median x%.2f\n", size,
             median["bare+trim"] / median["bare"], median["demo+trim"] / median["demo"]
      printf "%s: scaled/direct presentation median %.3f, p95 %.3f (goal: at most 1.05)\n", size,
             median["demo-scaled"] / median["demo-direct"], p95["demo-scaled"] / p95["demo-direct"]
    }'
done
