#!/usr/bin/env bash
# Runs the tests of one build folder with CTest, at most 4 at a time:
#   run-suite.sh BUILD_DIR [ctest arguments...]
set -euo pipefail
build="$1"; shift
ctest --test-dir "$build" --output-on-failure -j "$(( $(nproc) > 4 ? 4 : $(nproc) ))" "$@"
