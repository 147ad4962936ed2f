#!/usr/bin/env bash
# Installs what is missing, builds and runs the demo on the current display.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "sunmaze needs a display: run it from a graphical session (DISPLAY is not set)" >&2
  exit 1
fi
exec "$root/build/sunmaze"
