#!/usr/bin/env bash
# The launcher's window and the demo's carry one class, the one the desktop entry names, whatever
# the executable file is called (a copy named sunmaze-1.0 here), so that desktops group them.
#   demo_class.sh EXECUTABLE
# Runs inside with-xvfb.sh with a window manager.
set -u
exe="$1"
LAUNCHER_TITLE="Sunmaze - burning flames / smoky cinders"
DEMO_TITLE="peace and quite"
EXPECTED='WM_CLASS(STRING) = "sunmaze", "sunmaze"'
work="$(mktemp -d)"
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cp "$exe" "$work/sunmaze-1.0"

# find_window TITLE SECONDS: prints the id of the viewable window with that exact title.
find_window() {
  local deadline=$((SECONDS + $2)) id=""
  while [ $SECONDS -lt $deadline ]; do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

"$work/sunmaze-1.0" 2>"$work/err" &
pid=$!
launcher="$(find_window "$LAUNCHER_TITLE" 60)" || fail "no launcher window within 60 s: $(cat "$work/err")"
got="$(xprop -id "$launcher" WM_CLASS)"
[ "$got" = "$EXPECTED" ] || fail "the launcher's window class is: $got"
# Enter starts the demo (at the display's size, no line chosen) once the launcher has the focus.
deadline=$((SECONDS + 60)); demo=""
while [ -z "$demo" ] && [ $SECONDS -lt $deadline ] && kill -0 "$pid" 2>/dev/null; do
  xdotool search --name "^$LAUNCHER_TITLE\$" >/dev/null 2>&1 && xdotool windowactivate "$launcher" key Return 2>/dev/null
  demo="$(find_window "$DEMO_TITLE" 1)"
done
[ -n "$demo" ] || fail "no demo window within 60 s: $(cat "$work/err")"
got="$(xprop -id "$demo" WM_CLASS)"
[ "$got" = "$EXPECTED" ] || fail "the demo's window class is: $got"
deadline=$((SECONDS + 60))
while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
  xdotool windowactivate "$demo" key Escape 2>/dev/null
  sleep 0.2
done
kill -0 "$pid" 2>/dev/null && fail "the demo did not end on Escape within 60 s"
wait "$pid"; status=$?; pid=""
[ "$status" = 0 ] || fail "exit status $status after Escape: $(cat "$work/err")"
echo "PASS: launcher and demo both $EXPECTED, run as sunmaze-1.0"
