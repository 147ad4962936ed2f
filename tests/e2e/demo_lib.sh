#!/usr/bin/env bash
# Shared steps of the demo's end-to-end tests: start the executable, get through the launcher and
# find the demo's window. Sourced by demo_*.sh; expects DISPLAY and a window manager.

DEMO_TITLE="peace and quite"
LAUNCHER_TITLE="Sunmaze - burning flames / smoky cinders"

fail() {
    echo "FAIL: $*" >&2
    [ -n "${demo_pid:-}" ] && kill "$demo_pid" 2>/dev/null
    exit 1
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
    local launcher
    launcher=$(timeout 20 xdotool search --sync --name "$LAUNCHER_TITLE" | head -1) || fail "no launcher window"
    # The launcher takes keys only once it has the focus; activation is asynchronous.
    xdotool windowactivate --sync "$launcher" 2>/dev/null || true
    [ $# -gt 0 ] && xdotool key --clearmodifiers "$@"
    demo_wid=""
    for _ in $(seq 1 80); do
        demo_wid=$(xdotool search --name "^${DEMO_TITLE}\$" 2>/dev/null | head -1)
        [ -n "$demo_wid" ] && break
        kill -0 "$demo_pid" 2>/dev/null || fail "the program ended before its demo window opened"
        if xdotool search --name "$LAUNCHER_TITLE" >/dev/null 2>&1; then
            xdotool windowactivate --sync "$launcher" 2>/dev/null || true
            xdotool key Return
        fi
        sleep 0.25
    done
    [ -n "$demo_wid" ] || fail "no window titled '$DEMO_TITLE'"
    # The window exists hidden while the demo sets up; it runs once the window is shown.
    for _ in $(seq 1 80); do
        xwininfo -id "$demo_wid" 2>/dev/null | grep -q "Map State: IsViewable" && return 0
        kill -0 "$demo_pid" 2>/dev/null || fail "the program ended before its demo window showed"
        sleep 0.25
    done
    fail "the demo window never showed"
}

# window_size WID: prints WIDTHxHEIGHT of the window as the X server has it.
# wait_for SECONDS COMMAND...: polls until the command succeeds; false on timeout.
wait_for() {
    local limit="$1"; shift
    for _ in $(seq 1 $((limit * 10))); do "$@" && return 0; sleep 0.1; done
    return 1
}

window_size() {
    xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}

# wait_exit SECONDS: waits for the demo process to end and sets demo_code to its exit code;
# fails on timeout.
wait_exit() {
    local limit="$1"
    for _ in $(seq 1 $((limit * 10))); do
        if ! kill -0 "$demo_pid" 2>/dev/null; then
            wait "$demo_pid"
            demo_code=$?
            return 0
        fi
        sleep 0.1
    done
    fail "the demo did not end within ${limit}s"
}

# demo_window_gone: true when no window with the demo's title is left.
demo_window_gone() {
    ! xdotool search --name "^${DEMO_TITLE}\$" >/dev/null 2>&1
}
