#!/usr/bin/env bash
# Frame times of the real demo against the bare OpenGL calls of one frame, under Xvfb with Mesa's
# software renderer, and the cost of glibc trimming the heap after every free:
#   bench/frame/run.sh [BUILD_DIR] [FRAMES]
# Each figure comes from its own process on its own virtual display of the frame's size.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
frames="${2:-300}"
bench="$build/bench/frame_bench"
[ -x "$bench" ] || bench="$(find "$build" -name frame_bench -type f -perm -u+x | head -1)"
xvfb="$here/../../scripts/with-xvfb.sh"

printf '%-12s %-10s %10s %10s %7s %8s\n' run size median_ms p95_ms frames samples
for size in 640x480 1920x1080; do
  declare -A median p95
  for run in "bare" "demo" "bare --glibc-trim" "demo --glibc-trim"; do
    mode="${run%% *}"; extra=""; n_frames="$frames"
    if [ "$run" != "$mode" ]; then extra="${run#* }"; n_frames=$(( frames / 3 )); fi
    read -r name sz med p n s < <(bash "$xvfb" "$size" -- "$bench" "$mode" "$size" "$n_frames" $extra 2>/dev/null |
                                   grep -E '^(demo|bare)' | tail -1)
    printf '%-12s %-10s %10s %10s %7s %8s\n' "$name" "$sz" "$med" "$p" "$n" "$s"
    median[$name]=$med
    p95[$name]=$p
  done
  awk -v dm="${median[demo]}" -v bm="${median[bare]}" -v dp="${p95[demo]}" -v bp="${p95[bare]}" \
      -v tm="${median[bare+trim]}" -v dtm="${median[demo+trim]}" -v size="$size" 'BEGIN {
    printf "%s: demo/bare median %.3f, p95 %.3f (goal: at most 1.10)\n", size, dm / bm, dp / bp
    printf "%s: glibc trimming on/off, bare median %.2f, demo median %.2f\n", size, tm / bm, dtm / dm
  }'
  unset median p95
done
