#!/usr/bin/env bash
# Two outputs, DUMMY0 1920x1080 at 0,0 and DUMMY1 1280x720 right of it: the demo goes full screen on
# the primary output, whichever it is. Its plan, its window's place and the mode switched all
# concern the primary; the other output is never touched, and every output has its own mode back
# once Escape has ended the demo. Runs under with-xorg-dummy.sh 1920x1080,1280x720 --wm.
#   demo_outputs.sh EXECUTABLE
set -u
. "$(dirname "$0")/demo_lib.sh"
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
case_fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Launcher rows: 0 is 320x200, 3 is 800x480, 4 is 800x600, 17 is 1920x1080, 20 is 1920x1200.
# Both outputs offer 800x600, 1920x1080 and 1920x1200, neither 320x200; 800x480 is added to the
# primary alone. A mode the primary offers but cannot take where it is (the switched output would
# stick out of the X screen) is shown scaled as well.
#  primary row size       how
cases=(
  "DUMMY1   4  800x600    direct"
  "DUMMY1   3  800x480    direct"
  "DUMMY1   0  320x200    scaled"
  "DUMMY1  17  1920x1080  scaled"
  "DUMMY0   4  800x600    direct"
  "DUMMY0   3  800x480    direct"
  "DUMMY0  20  1920x1200  scaled"
)

# until_ok SECONDS COMMAND...: runs the command until it succeeds or the wall-clock limit passes;
# a command that returns 2 says waiting longer cannot help.
until_ok() {
  local deadline=$(( SECONDS + $1 )) rc; shift
  while :; do
    "$@"; rc=$?
    [ $rc = 0 ] && return 0
    [ $rc = 2 ] || [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}

# Each connected output as NAME WxH+X+Y, "primary" after the primary one.
layout() {
  xrandr --query | awk '$2 == "connected" { print $1, ($3 == "primary" ? $4 " primary" : $3) }'
}
output_geometry() { layout | awk -v o="$1" '$1 == o { print $2 }'; }
# WIDTHxHEIGHT+X+Y of a window, as the X server has it on the screen.
window_geometry() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
    /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h "+" x "+" y}'
}

# Makes OUTPUT primary and gives it, and it alone, 800x480.
arrange() {
  local primary="$1" other
  other=$([ "$primary" = DUMMY0 ] && echo DUMMY1 || echo DUMMY0)
  xrandr --query | grep -q '^  *800x480 ' || xrandr --newmode 800x480 $(cvt 800 480 60 | sed -n 's/^Modeline "[^"]*"//p')
  xrandr --delmode "$other" 800x480 2>/dev/null
  xrandr --addmode "$primary" 800x480 2>/dev/null
  xrandr --output "$primary" --primary
}

# What the case expects to see while the demo runs, set by expect().
expect() {
  local primary="$1" size="$2" how="$3" pw="${2%x*}" ph="${2#*x}" pg ox oy sw sh rw rh
  pg=$(output_geometry "$primary")
  IFS='x+' read -r sw sh ox oy <<<"$pg"
  if [ "$how" = direct ]; then
    want_window="${size}+${ox}+${oy}"
    want_primary="${size}+${ox}+${oy}"
    want_report="presentation: picture ${size} drawable ${size} direct at 0,0 size ${size}"
  else
    # Scaled to fit, aspect kept, centred on the primary's own size.
    if (( pw * sh <= ph * sw )); then rh=$sh; rw=$(( (2 * pw * sh + ph) / (2 * ph) ))
    else rw=$sw; rh=$(( (2 * ph * sw + pw) / (2 * pw) )); fi
    want_window="$pg"
    want_primary="$pg"
    want_report="presentation: picture ${size} drawable ${sw}x${sh} scaled at $(( (sw - rw) / 2 )),$(( (sh - rh) / 2 )) size ${rw}x${rh}"
  fi
}

# The state the demo must settle in: its window, the primary's mode, the other outputs as they
# were, and the kit's latest account of its picture.
seen_state() {
  local other
  echo "window $(window_geometry "$demo_wid")"
  echo "$primary $(output_geometry "$primary")"
  while read -r other _; do
    [ "$other" = "$primary" ] || echo "$other $(output_geometry "$other")"
  done <<<"$before"
  echo "$(grep '^presentation:' "$demo_err" | tail -1)"
}
wanted_state() {
  local other geometry
  echo "window $want_window"
  echo "$primary $want_primary"
  while read -r other geometry; do
    [ "$other" = "$primary" ] || echo "$other ${geometry% primary}"
  done <<<"$before"
  echo "$want_report"
}
settled() {
  [ "$(seen_state)" = "$(wanted_state)" ] && return 0
  kill -0 "$demo_pid" 2>/dev/null || return 2
  return 1
}
restored() { [ "$(layout)" = "$before" ]; }

run_case() {
  local row="$2" size="$3" how="$4" keys
  primary="$1"
  local name="$primary primary, $size ($how)"
  arrange "$primary"
  before=$(layout)
  expect "$primary" "$size" "$how"
  keys=(Tab Tab)
  for _ in $(seq 0 "$row"); do keys+=(Down); done
  demo_err="$work/stderr"
  : >"$demo_err"
  # start_demo fails the whole script when the demo never shows: nothing after it could be judged.
  SUNMAZE_PRESENTATION_REPORT=1 start_demo "$exe" "${keys[@]}"
  if until_ok 30 settled; then
    echo "ok: $name: $(seen_state | paste -sd ';' -)"
  else
    case_fail "$name: saw [$(seen_state | paste -sd ';' -)], expected [$(wanted_state | paste -sd ';' -)]"
  fi
  if kill -0 "$demo_pid" 2>/dev/null; then
    until_ok 30 activate_demo || case_fail "$name: the demo window never got the focus"
    xdotool key Escape
  fi
  wait_exit 30
  [ "$demo_code" = 0 ] || case_fail "$name: exit code $demo_code ($(tail -3 "$demo_err"))"
  until_ok 30 restored ||
    case_fail "$name: outputs after the demo [$(layout | paste -sd ';' -)], before [$(paste -sd ';' - <<<"$before")]"
}
activate_demo() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$demo_wid" ] && return 0
  xdotool windowactivate "$demo_wid" >/dev/null 2>&1
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$demo_wid" ]
}

for c in "${cases[@]}"; do
  # shellcheck disable=SC2086
  run_case $c
done
exit $(( failures > 0 ))
