#!/usr/bin/env bash
# Shared steps of the demo's end-to-end tests: start the executable, get through the launcher and
# find the demo's window; check a screenshot of the picture shown scaled. Sourced by demo_*.sh;
# expects DISPLAY and (but for the screenshot check) a window manager.
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

DEMO_TITLE="peace and quite"
LAUNCHER_TITLE="Sunmaze - burning flames / smoky cinders"

fail() {
    echo "FAIL: $*" >&2
    [ -n "${demo_pid:-}" ] && kill "$demo_pid" 2>/dev/null
    exit 1
}

# activate WID: true when WID has the keyboard, the window manager's active window when there is a
# window manager, else the X server's input focus; otherwise asks for it again (a request made
# while the window was still being managed can be dropped). For wait_for.
activate() {
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; then
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
        xdotool windowactivate "$1" >/dev/null 2>&1
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
    else
        [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ] && return 0
        xdotool windowfocus "$1" >/dev/null 2>&1
        [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]
    fi
}

# start_demo EXECUTABLE [KEYS...]: starts the program, waits for the launcher, sends KEYS to it
# (if any) and then presses Enter until the demo window exists. Sets demo_pid and demo_wid; the
# program's standard error goes to the file demo_err.
# The program starts with every signal's default action, as from a terminal: a background job of
# a script would otherwise start with SIGINT and SIGQUIT ignored.
start_demo() {
    local exe="$1"; shift
    demo_err="${demo_err:-/dev/stderr}"
    env --default-signal=INT,QUIT "$exe" 2>"$demo_err" &
    demo_pid=$!
    launcher=$(timeout "$(time_left 30)" xdotool search --sync --name "$LAUNCHER_TITLE" | head -1)
    [ -n "$launcher" ] || fail "no launcher window"
    # The launcher takes keys only once it has the focus; activation is asynchronous.
    wait_for 30 activate "$launcher" || fail "the launcher never got the focus (active: $(xdotool getactivewindow 2>&1))"
    [ $# -gt 0 ] && xdotool key --clearmodifiers "$@"
    demo_wid=""
    wait_for 30 demo_window_opened || fail "no window titled '$DEMO_TITLE'"
    # The window exists hidden while the demo sets up; it runs once the window is shown.
    wait_for 30 demo_window_viewable || fail "the demo window never showed ($(xwininfo -id "$demo_wid" 2>&1 | grep 'Map State'))"
}

# demo_window_opened: true once the demo's window exists (sets demo_wid); until then presses
# Enter in the launcher, if it is still there. Fails the test when the program has ended.
demo_window_opened() {
    demo_wid=$(xdotool search --name "^${DEMO_TITLE}\$" 2>/dev/null | head -1)
    [ -n "$demo_wid" ] && return 0
    kill -0 "$demo_pid" 2>/dev/null || fail "the program ended before its demo window opened"
    if xdotool search --name "$LAUNCHER_TITLE" >/dev/null 2>&1; then
        activate "$launcher" && xdotool key Return
    fi
    return 1
}

demo_window_viewable() {
    xwininfo -id "$demo_wid" 2>/dev/null | grep -q "Map State: IsViewable" && return 0
    kill -0 "$demo_pid" 2>/dev/null || fail "the program ended before its demo window showed"
    return 1
}

# window_size WID: prints WIDTHxHEIGHT of the window as the X server has it.
window_size() {
    xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}

# wait_exit SECONDS: waits for the demo process to end and sets demo_code to its exit code;
# fails on timeout.
wait_exit() {
    wait_for "$1" demo_ended || fail "the demo did not end within ${1}s"
    wait "$demo_pid"
    demo_code=$?
}
demo_ended() { ! kill -0 "$demo_pid" 2>/dev/null; }

# screen_shows_picture_only WORKDIR SW SH RX RY RW RH: true when every pixel of the SW x SH screen
# (DISPLAY's root window) outside the picture's place (RX, RY, RW, RH) is black and the picture
# is not (almost) black. Leaves the screenshot in WORKDIR/screen.png and what it saw in
# WORKDIR/check.txt: the lit pixels outside and inside, and where the lit ones outside lie.
screen_shows_picture_only() {
    local work="$1"; shift
    import -window root "$work/screen.png" 2>"$work/check.txt" || return 1
    convert "$work/screen.png" -depth 8 rgb:"$work/screen.rgb" 2>"$work/check.txt" || return 1
    python3 - "$work/screen.rgb" "$@" >"$work/check.txt" 2>&1 <<'PY'
import sys
path, sw, sh, rx, ry, rw, rh = sys.argv[1], *map(int, sys.argv[2:8])
data = open(path, "rb").read()
if len(data) != sw * sh * 3:
    sys.exit(f"the screenshot has {len(data)} bytes, not {sw}x{sh} pixels")
lit_outside = lit_inside = 0
box = [sw, sh, -1, -1]
for y in range(0, sh, 2):
    row = y * sw * 3
    inside_rows = ry <= y < ry + rh
    for x in range(0, sw, 2):
        k = row + x * 3
        if data[k] + data[k + 1] + data[k + 2] <= 12:
            continue
        if inside_rows and rx <= x < rx + rw:
            lit_inside += 1
        else:
            lit_outside += 1
            box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
where = f" (from {box[0]},{box[1]} to {box[2]},{box[3]})" if lit_outside else ""
print(f"lit pixels: {lit_outside} outside the picture{where}, {lit_inside} inside "
      f"(picture at {rx},{ry} size {rw}x{rh}, every second pixel looked at)")
if lit_outside:
    sys.exit("the bars are not black")
if lit_inside < (rw * rh // 4) // 20:
    sys.exit("the picture is (almost) black")
PY
}

# demo_window_gone: true when no window with the demo's title is left.
demo_window_gone() {
    ! xdotool search --name "^${DEMO_TITLE}\$" >/dev/null 2>&1
}
