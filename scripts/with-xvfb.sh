#!/usr/bin/env bash
# Runs a command on a fresh virtual display of the given size, optionally with a window manager:
#   with-xvfb.sh WIDTHxHEIGHT [--wm] -- command args...
# The command sees DISPLAY, software OpenGL and SDL's dummy audio driver (unless already set).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../tests/lib.sh"
size="$1"; shift
wm=0
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case "$1" in
    --wm) wm=1 ;;
    *) echo "with-xvfb.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
[ "${1:-}" = "--" ] && shift

fifo="$(mktemp -u)"; mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset +extension GLX +extension RANDR 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r -t "$(time_left 20)" num <"$fifo" || { echo "with-xvfb.sh: Xvfb did not start" >&2; kill $xvfb 2>/dev/null; exit 1; }
rm -f "$fifo"
export DISPLAY=":$num"
wmpid=""
cleanup() {
  [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
if [ $wm -eq 1 ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  wmpid=$!
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; }
  wait_for 20 wm_ready || { echo "with-xvfb.sh: openbox did not start" >&2; exit 1; }
fi
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
set +e
"$@"
rc=$?
set -e
exit $rc
