#!/usr/bin/env bash
# The built program from the launcher on: its title, the three ways to leave it, and the demo
# window it opens at the chosen size. Runs on a display with a window manager.
#   launcher_e2e.sh <sunmaze> <case>...
# Cases: leave-escape, leave-cancel, leave-close, class, start-enter, start-row=<row>:<width>x<height>
set -uo pipefail
sunmaze="$1"; shift
launcher="Sunmaze - burning flames / smoky cinders"
demo="peace and quite"
failures=0
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

. "$(dirname "$0")/../lib.sh"

# find_window <title> <seconds>: prints the id of a window with that title once there is one;
# false when none comes. Polls, because a search can die on a window that vanishes while it walks
# the tree (the launcher closing as the demo opens).
find_window() {
  found=""
  wait_for "$2" window_named "$1" && echo "$found"
}
window_named() { found="$(xdotool search --name "^$1\$" 2>/dev/null | head -1)"; [ -n "$found" ]; }

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }
window_size() { xwininfo -id "$1" 2>/dev/null | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}'; }
has_size() { [ "$(window_size "$1")" = "$2" ]; }
# The window manager's active window is this one (asking for it again, since a request made
# while the window was still being managed can be dropped).
activate() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
  xdotool windowactivate "$1" >/dev/null 2>&1
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

start() {
  "$sunmaze" >"$log" 2>&1 &
  pid=$!
  wid="$(find_window "$launcher" 30)"
  [ -n "$wid" ] || { fail "no launcher window titled \"$launcher\""; kill "$pid" 2>/dev/null; wait "$pid"; return 1; }
  # Keys go to the window that has the focus: wait until the window manager has mapped the
  # launcher and made it the active window.
  wait_for 30 viewable "$wid" || { fail "the launcher window never showed"; kill "$pid" 2>/dev/null; wait "$pid"; return 1; }
  wait_for 30 activate "$wid" || { fail "the launcher window never got the focus"; kill "$pid" 2>/dev/null; wait "$pid"; return 1; }
}

wait_exit() { # wait_exit <seconds>; sets rc (124 when still running, then killed)
  if ! wait_for "$1" ended; then kill "$pid"; wait "$pid" 2>/dev/null; rc=124; return; fi
  wait "$pid"; rc=$?
}
ended() { ! kill -0 "$pid" 2>/dev/null; }

# Leaving: exit code 0 and no demo window, watched for from before the key until the end.
leave() { # leave <name> <action...>
  local name="$1"; shift
  start || return
  ( find_window "$demo" 15 >/dev/null && echo seen ) >"$log.watch" &
  local watcher=$!
  "$@"
  wait_exit 15
  sleep 0.5
  kill "$watcher" 2>/dev/null; wait "$watcher" 2>/dev/null
  if [ $rc -ne 0 ]; then fail "$name: exit code $rc ($(cat "$log"))"
  elif [ -s "$log.watch" ]; then fail "$name: a demo window opened"
  else echo "ok: $name"; fi
  rm -f "$log.watch"
}

# Starting: a demo window of the given size, then Escape ends the demo with 0. A size the display
# lacks is shown in a window that covers the whole screen instead.
launch() { # launch <name> <width> <height> <keys...>
  local name="$1" w="$2" h="$3"; shift 3
  start || return
  xdotool key --delay 80 "$@"
  local dw
  dw="$(find_window "$demo" 60)"
  if [ -z "$dw" ]; then
    fail "$name: no window titled \"$demo\" ($(cat "$log"))"; kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; return
  fi
  # The window exists hidden while the demo sets up, and takes its full-screen size as it shows.
  wait_for 60 viewable "$dw" || fail "$name: the demo window never showed"
  wait_for 30 has_size "$dw" "${w}x${h}"
  local size
  size="$(window_size "$dw")"
  [ "$size" = "${w}x${h}" ] || fail "$name: demo window is $size, expected ${w}x${h}"
  wait_for 30 activate "$dw" || fail "$name: the demo window never got the focus"
  xdotool key Escape
  wait_exit 30
  if [ $rc -ne 0 ]; then fail "$name: exit code $rc after Escape ($(cat "$log"))"
  elif [ "$size" = "${w}x${h}" ]; then echo "ok: $name ($size)"; fi
}

# The cancel button's centre in the dialog, 285 x 181 of its 317 x 191 dialog units. The window
# is looked up when the action runs, after start() found this run's launcher.
click_cancel() {
  local ww wh
  eval "$(xwininfo -id "$wid" | awk '/^ *Width:/ {print "ww=" $2} /^ *Height:/ {print "wh=" $2}')"
  xdotool mousemove --window "$wid" $(( ww * 285 / 317 )) $(( wh * 181 / 191 )) click 1
}

# The class the desktop entry's StartupWMClass names, as instance and class.
expect_class_then_escape() {
  local got; got="$(xprop -id "$wid" WM_CLASS)"
  [ "$got" = 'WM_CLASS(STRING) = "sunmaze", "sunmaze"' ] || fail "launcher window class: $got"
  xdotool key Escape
}

for c in "$@"; do
  case "$c" in
    leave-escape) leave "Escape leaves with 0" xdotool key Escape ;;
    leave-cancel) leave "the cancel button leaves with 0" click_cancel ;;
    leave-close) leave "a close request leaves with 0" wmctrl -c "$launcher" ;;
    class) leave "the launcher's window class is the program's, and Escape leaves with 0" expect_class_then_escape ;;
    start-enter) launch "Enter at once opens the demo at 1920 x 1080" 1920 1080 Return ;;
    start-row=*)
      # start-row=ROW:SIZE[:WINDOW]: WINDOW is the window's size where the display lacks SIZE.
      IFS=: read -r row size window <<<"${c#start-row=}"
      window="${window:-$size}"
      keys=(Tab Tab)
      for _ in $(seq 0 "$row"); do keys+=(Down); done
      keys+=(Return)
      launch "row $row chosen with the arrow keys opens the demo at $size" "${window%x*}" "${window#*x}" "${keys[@]}" ;;
    *) fail "unknown case $c" ;;
  esac
done
exit $(( failures > 0 ))
