#!/usr/bin/env bash
# Installs what is missing, builds every test with ThreadSanitizer in build-tsan/ and runs them;
# any report fails its test. Slower than the README's test command, so it is run on demand.
# Arguments go to CTest (e.g. -R analysis).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh" packages.txt packages-tests.txt
bash "$root/scripts/build.sh" --dir "$root/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSUNMAZE_SANITIZE=thread -DBUILD_TESTING=ON -DSUNMAZE_BENCHMARKS=OFF
bash "$root/scripts/run-suite.sh" "$root/build-tsan" "$@"
