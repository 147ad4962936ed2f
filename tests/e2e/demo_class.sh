#!/usr/bin/env bash
# The launcher's window and the demo's carry one class, the one the desktop entry names, whatever
# the executable file is called (a copy named sunmaze-1.0 here), so that desktops group them.
#   demo_class.sh EXECUTABLE
# Runs inside with-xvfb.sh with a window manager.
set -u
. "$(dirname "$0")/demo_lib.sh"
exe="$1"
EXPECTED='WM_CLASS(STRING) = "sunmaze", "sunmaze"'
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$exe" "$work/sunmaze-1.0"

# shown TITLE: true once a viewable window has exactly that title; its id goes to $window.
shown() {
    window="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)"
    [ -n "$window" ]
}
# demo_started: presses Enter in the launcher (the display's size, no line chosen) until the
# demo's window shows.
demo_started() {
    shown "$DEMO_TITLE" && return 0
    activate "$launcher" && xdotool key Return
    return 1
}

"$work/sunmaze-1.0" 2>"$work/err" &
demo_pid=$!
wait_for 60 shown "$LAUNCHER_TITLE" || fail "no launcher window within 60 s: $(cat "$work/err")"
launcher="$window"
got="$(xprop -id "$launcher" WM_CLASS)"
[ "$got" = "$EXPECTED" ] || fail "the launcher's window class is: $got"
wait_for 60 demo_started || fail "no demo window within 60 s: $(cat "$work/err")"
got="$(xprop -id "$window" WM_CLASS)"
[ "$got" = "$EXPECTED" ] || fail "the demo's window class is: $got"
wait_for 30 activate "$window" || fail "the demo window never got the focus"
xdotool key Escape
wait_exit 30
[ "$demo_code" = 0 ] || fail "exit status $demo_code after Escape: $(cat "$work/err")"
echo "PASS: launcher and demo both $EXPECTED, run as sunmaze-1.0"
