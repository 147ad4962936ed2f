#!/usr/bin/env bash
# scripts/run-demo.sh without a display says so and stops before it installs or builds anything:
# the package and build tools it would call are stand-ins here that note each call.
#   run_demo_test.sh <source folder>
set -uo pipefail
src="$1"
fake="$(mktemp -d)"
trap 'rm -rf "$fake"' EXIT
for tool in dpkg-query apt-get sudo cmake make; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\nexit 1\n' "$tool" "$fake" >"$fake/$tool"
  chmod +x "$fake/$tool"
done
err="$(env -u DISPLAY -u WAYLAND_DISPLAY PATH="$fake:$PATH" bash "$src/scripts/run-demo.sh" 2>&1 >/dev/null)"
status=$?
failures=0
[ $status -eq 1 ] || { echo "FAIL: exit status $status without a display, expected 1"; failures=1; }
grep -q "needs a display" <<<"$err" || { echo "FAIL: no word of the missing display: [$err]"; failures=1; }
[ ! -e "$fake/calls" ] || { echo "FAIL: it went on to install or build: $(cat "$fake/calls")"; failures=1; }
[ $failures -eq 0 ] && echo "PASS: $err"
exit $failures
