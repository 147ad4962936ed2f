#!/usr/bin/env bash
# Configures and builds, by default into build/ as Release:
#   build.sh [--dir BUILD_DIR] [configure arguments...]   (later -D arguments win)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
if [ "${1:-}" = "--dir" ]; then
  build="$2"; shift 2
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the jobs on a machine shared with other builds.
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
