#!/usr/bin/env bash
# The launcher as a real window (FLTK under a window manager), driven with xdotool. Each case
# starts the launcher-only program, plays the user and compares how the dialog ended.
#   launcher_window.sh <launcher_probe>
set -uo pipefail
probe="$1"
title="Sunmaze - burning flames / smoky cinders"
failures=0
out="$(mktemp)"
pictures="$(mktemp -d)"
trap 'rm -rf "$out" "$pictures"' EXIT
. "$(dirname "$0")/../lib.sh"

open_launcher() {
  "$probe" >"$out" 2>&1 &
  pid=$!
  wid="$(timeout "$(time_left 20)" xdotool search --sync --name "^${title}\$" | head -1)"
  if [ -z "$wid" ]; then
    echo "FAIL: no window titled \"$title\""; kill "$pid" 2>/dev/null; return 1
  fi
  # Keys go to the window that has the focus: wait until the window manager has mapped the
  # launcher and made it the active window.
  wait_for 30 viewable || { echo "FAIL: the launcher window never showed"; kill "$pid" 2>/dev/null; return 1; }
  wait_for 30 active ||
    { echo "FAIL: the launcher window never got the focus (active: $(xdotool getactivewindow 2>&1))"; kill "$pid" 2>/dev/null; return 1; }
}
viewable() { xwininfo -id "$wid" 2>/dev/null | grep -q "Map State: IsViewable"; }
# Asks again when the window is not active yet: a request made while the window was still being
# managed can be dropped.
active() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ] && return 0
  xdotool windowactivate "$wid" >/dev/null 2>&1
  return 1
}

# Positions in the dialog's client area, from the template's dialog units and the base units the
# window's size shows (the dialog is 317 x 191 units): list lines are one base unit high below the
# list's top edge and border, the cancel button's centre is at 285 x 181 units.
units() {
  eval "$(xwininfo -id "$wid" | awk '/^ *Width:/ {print "ww=" $2} /^ *Height:/ {print "wh=" $2}')"
  bx=$(( (ww * 4 + 158) / 317 )); by=$(( (wh * 8 + 95) / 191 ))
}
line_y() { units; echo $(( (7 * by + 4) / 8 + 3 + by * $1 + by / 2 )); }
cancel_xy() { units; echo "$(( (285 * bx + 2) / 4 )) $(( (181 * by + 4) / 8 ))"; }
px() { echo $(( ($1 * bx + 2) / 4 )); }
py() { echo $(( ($1 * by + 4) / 8 )); }

# Pictures of the dialog's client area, read back as the window shows it.
shoot() { import -silent -window "$wid" "$pictures/$1.png"; }
intensity() { # intensity <picture> <x> <y>: 0 (black) to 255 (white)
  convert "$pictures/$1.png" -format "%[fx:int(255*p{$2,$3}.intensity)]" info:
}
# The middle of a push button's top edge (the buttons sit at 206 and 260 x 174, 50 x 14 units).
button_top() { units; local left=206; [ "$1" = cancel ] && left=260; echo "$(( $(px $left) + $(px 50) / 2 )) $(py 174)"; }

# Checks poll for the state they expect and fail the case when it never shows.
case_failed=0
check_failed() { echo "  $*"; case_failed=1; }

# mark <ok|cancel>: that push button alone carries the default mark, a black frame.
expect_mark() {
  local other=ok a b; [ "$1" = ok ] && other=cancel
  wait_for 10 marked "$1" "$other" ||
    check_failed "the default mark is not on $1 alone (top edges: $1 $a, $other $b; picture kept as $(keep_file "$pictures/now.png" "mark-$1.png"))"
}
marked() { # sets a and b, the top edges' intensities, for expect_mark's message
  shoot now
  a=$(intensity now $(button_top "$1")); b=$(intensity now $(button_top "$2"))
  [ "$a" -lt 80 ] && [ "$b" -gt 160 ]
}

# focusmark: the list's area now differs from the picture taken by "listshot", nothing else in
# it having changed.
expect_list_changed() {
  units
  area="$(px 196)x$(py 181)+$(px 7)+$(py 7)"
  convert "$pictures/reference.png" -crop "$area" +repage "$pictures/before.png"
  wait_for 10 list_changed ||
    check_failed "the focused list shows no focus mark (pictures kept as $(keep_file "$pictures/before.png" list-before.png) and $(keep_file "$pictures/after.png" list-after.png))"
}
list_changed() {
  shoot now
  convert "$pictures/now.png" -crop "$area" +repage "$pictures/after.png"
  local diff; diff=$(compare -metric AE "$pictures/before.png" "$pictures/after.png" null: 2>&1)
  [ "${diff%% *}" != 0 ]
}

ended() { ! kill -0 "$pid" 2>/dev/null; }
finish() { # finish <case> <expected output>
  local name="$1" expected="$2" rc
  if ! wait_for 10 ended; then
    echo "FAIL: $name: the launcher is still open"; kill "$pid"; wait "$pid" 2>/dev/null
    failures=$((failures + 1)); return
  fi
  wait "$pid"; rc=$?
  local got; got="$(cat "$out")"
  if [ $case_failed -ne 0 ]; then
    echo "FAIL: $name"; failures=$((failures + 1))
  elif [ "$got" != "$expected" ] || [ $rc -ne 0 ]; then
    echo "FAIL: $name: got \"$got\" (exit $rc), expected \"$expected\""; failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}

# The window itself: title, class, kept on top, centred on the screen, the start button focused.
open_launcher || exit 1
# Named after the executable, as desktops group windows by their program.
# The program's class, whatever the executable is called (here launcher_probe).
class=sunmaze
if [ "$(xprop -id "$wid" WM_CLASS)" != "WM_CLASS(STRING) = \"$class\", \"$class\"" ]; then
  echo "FAIL: window class: $(xprop -id "$wid" WM_CLASS), expected \"$class\" twice"; failures=$((failures + 1))
fi
read -r sw sh < <(xdpyinfo | awk '/dimensions:/ {split($2, s, "x"); print s[1], s[2]}')
eval "$(xdotool getwindowgeometry --shell "$wid")"
if ! xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; then
  echo "FAIL: the launcher does not ask to stay on top"; failures=$((failures + 1))
fi
# Centred to within the frame's decorations.
cx=$(( X + WIDTH / 2 - sw / 2 )); cy=$(( Y + HEIGHT / 2 - sh / 2 ))
if [ ${cx#-} -gt 12 ] || [ ${cy#-} -gt 30 ]; then
  echo "FAIL: the launcher is not centred: ${WIDTH}x${HEIGHT} at $X,$Y on ${sw}x${sh}"; failures=$((failures + 1))
fi
xdotool key Return
finish "Enter at once starts with no row" "ended 666 chosen -1"

cases=(
  "Escape cancels|key Escape|ended 999 chosen -1"
  "arrows in the list choose a row|key Tab Tab Down Down Down|key Return|ended 666 chosen 2"
  "arrows up again|key Tab Tab Down Down Down Down Up|key Return|ended 666 chosen 2"
  "Enter on the cancel button cancels|key Tab|key Return|ended 999 chosen -1"
  "Enter on the check box starts|key Tab Tab Tab space|key Return|ended 666 chosen -1"
  "Tab wraps round to the start button|key Tab Tab Tab Tab|key Return|ended 666 chosen -1"
  "Shift+Tab goes back to the list|key shift+Tab shift+Tab Down|key Return|ended 666 chosen 0"
  "a click chooses a row, cancel still ends with 999|click 9|key Escape|ended 999 chosen 9"
  "the last click wins|click 3|click 17|click 12|key Return|ended 666 chosen 12"
  "a double click selects and leaves the dialog open|dblclick 4|key Return|ended 666 chosen 4"
  "the cancel button|clickcancel|ended 999 chosen -1"
  "a close request ends with 0|close|ended 0 chosen -1"
  "a close request after a choice|click 5|close|ended 0 chosen 5"
  "Ctrl+Enter on the cancel button cancels|key Tab|key ctrl+Return|ended 999 chosen -1"
  "Alt+Enter on the cancel button cancels|key Tab|key alt+Return|ended 999 chosen -1"
  "Ctrl+Enter in the list starts|key Tab Tab Down|key ctrl+Return|ended 666 chosen 0"
  "the default mark follows the focus|mark ok|key Tab|mark cancel|key Tab|mark ok|key Escape|ended 999 chosen -1"
  "a focused list with no selection shows a focus mark|listshot|key Tab Tab|focusmark|key Escape|ended 999 chosen -1"
  "Right and Left move by one line|key Tab Tab Right Right Right Left|key Return|ended 666 chosen 1"
  "End goes to the last line|key Tab Tab End|key Return|ended 666 chosen 22"
  "Home goes to the first line|click 9|key Home|key Return|ended 666 chosen 0"
  "Page Down twice reaches the last line|key Tab Tab Next Next|key Return|ended 666 chosen 22"
  "Page Up comes back to the first line|click 20|key Prior Prior|key Return|ended 666 chosen 0"
  "a typed character selects the next line starting with it|key Tab Tab 2 2|key Return|ended 666 chosen 21"
  "a right click selects nothing|rclick 9|key Escape|ended 999 chosen -1"
)
for c in "${cases[@]}"; do
  IFS='|' read -r -a step <<<"$c"
  name="${step[0]}"; expected="${step[${#step[@]}-1]}"
  open_launcher || { failures=$((failures + 1)); continue; }
  case_failed=0
  for action in "${step[@]:1:${#step[@]}-2}"; do
    set -- $action
    case "$1" in
      key) shift; xdotool key --delay 60 "$@" ;;
      click) xdotool mousemove --window "$wid" 100 "$(line_y "$2")" click 1 ;;
      rclick) xdotool mousemove --window "$wid" 100 "$(line_y "$2")" click 3 ;;
      mark) expect_mark "$2" ;;
      listshot) shoot reference ;;
      focusmark) expect_list_changed ;;
      dblclick) xdotool mousemove --window "$wid" 100 "$(line_y "$2")" click --repeat 2 --delay 80 1 ;;
      clickcancel) xdotool mousemove --window "$wid" $(cancel_xy) click 1 ;;
      close) wmctrl -c "$title" ;;
    esac
    sleep 0.3
  done
  finish "$name" "$expected"
done

exit $(( failures > 0 ))
