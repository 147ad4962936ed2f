#!/usr/bin/env bash
# Installs what the demo needs, builds it (without the tests) and runs it on the current display.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "sunmaze needs a display: run it from a graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
  exit 1
fi
bash "$root/scripts/install-deps.sh" packages.txt
bash "$root/scripts/build.sh" -DBUILD_TESTING=OFF
exec "$root/build/sunmaze"
