#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: the Release build in build/,
# and the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/,
# where any sanitizer report fails its test. Display tests start their own Xvfb.
# Arguments go to both CTest runs (e.g. -R analysis).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh" packages.txt packages-tests.txt
status=0
bash "$root/scripts/build.sh" -DBUILD_TESTING=ON
bash "$root/scripts/run-suite.sh" "$root/build" "$@" || status=1
bash "$root/scripts/build.sh" --dir "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUNMAZE_SANITIZE=address,undefined -DBUILD_TESTING=ON -DSUNMAZE_BENCHMARKS=OFF
bash "$root/scripts/run-suite.sh" "$root/build-asan" "$@" || status=1
exit $status
