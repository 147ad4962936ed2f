#!/usr/bin/env bash
# Runs a command on a fresh X server with several outputs whose modes really switch (Xorg with the
# dummy driver), optionally with a window manager:
#   with-xorg-dummy.sh WIDTHxHEIGHT[,WIDTHxHEIGHT...] [--wm] -- command args...
# The outputs DUMMY0, DUMMY1, ... take the given sizes, left to right along the top edge, DUMMY0
# primary; the command may rearrange them with xrandr. Each offers the same modes (the server's
# default list and the given sizes). The command sees DISPLAY, software OpenGL and SDL's dummy
# audio driver (unless already set).
# Xorg runs as root here (as in CI); for anyone else the script exits with 77 (skipped). The dummy
# driver asks for no console, so no VT is opened or switched; the configuration and the log live
# in a temporary folder, nothing under /etc.
set -euo pipefail
IFS=, read -r -a sizes <<<"$1"; shift
wm=0
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case "$1" in
    --wm) wm=1 ;;
    *) echo "with-xorg-dummy.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
[ "${1:-}" = "--" ] && shift
# 77: skipped, for CTest.
[ "$(id -u)" = 0 ] || { echo "with-xorg-dummy.sh: Xorg with the dummy driver needs root; skipped" >&2; exit 77; }

work="$(mktemp -d)"
mkdir "$work/conf.d"
# Xorg reads every *.conf of its configuration folder; this one only keeps the folder from being
# empty, which Xorg reports as an error.
echo "# Everything is in xorg.conf beside this folder." >"$work/conf.d/00-empty.conf"
modelines="" modes=""
for size in "${sizes[@]}"; do
  w="${size%x*}" h="${size#*x}"
  # Named by the size alone, so that xrandr and the tests can call the mode by it.
  modelines+="    $(cvt "$w" "$h" 60 | sed -n "s/^Modeline \"[^\"]*\"/Modeline \"$size\"/p")"$'\n'
  modes+=" \"$size\""
done
cat >"$work/xorg.conf" <<EOF
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "AutoAddGPU" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    # Room for a screen of 8192 x 8192 at 32 bits.
    VideoRam 262144
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
$modelines
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes $modes
    EndSubSection
EndSection
EOF

fifo="$work/displayfd"; mkfifo "$fifo"
# A VT number given on the command line keeps the server from even asking /dev/tty0 for a free one.
Xorg -displayfd 3 -config "$work/xorg.conf" -configdir "$work/conf.d" -logfile "$work/Xorg.log" \
  -noreset -nolisten tcp -novtswitch -sharevts vt63 3>"$fifo" >/dev/null 2>&1 &
xorg=$!
wmpid=""
cleanup() {
  [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null || true
  kill "$xorg" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
if ! read -r -t 30 num <"$fifo"; then
  echo "with-xorg-dummy.sh: Xorg did not start; its log says:" >&2
  grep -E '\((EE|WW)\)' "$work/Xorg.log" >&2 || cat "$work/Xorg.log" >&2 || true
  exit 1
fi
export DISPLAY=":$num"

# Outputs past the first count as connected once they have had a mode.
x=0
for i in "${!sizes[@]}"; do
  [ "$i" -gt 0 ] && xrandr --addmode "DUMMY$i" "${sizes[$i]}"
  xrandr --output "DUMMY$i" --mode "${sizes[$i]}" --pos "${x}x0"
  x=$(( x + ${sizes[$i]%x*} ))
done
xrandr --output DUMMY0 --primary

if [ $wm -eq 1 ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  wmpid=$!
  deadline=$(( SECONDS + 20 ))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; do
    [ $SECONDS -lt $deadline ] || { echo "with-xorg-dummy.sh: openbox did not start" >&2; exit 1; }
    sleep 0.1
  done
fi
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
set +e
"$@"
rc=$?
set -e
exit $rc
