#!/usr/bin/env bash
# The other ways out of a running demo, and the status each leaves as a shell sees it:
#   close        a close request from the window manager        0
#   SIGINT       Ctrl+C                                          130
#   SIGTERM      kill                                            143
#   SIGHUP       the terminal went away                          129
#   SIGQUIT      Ctrl+\                                          131
#   windowclose  another client destroys the window (5 runs)     1, with one line naming the X error
# Each ends through the normal shut-down (no hang, no demo window left); a signal then ends the
# process by that signal. Every run's window carries the class "sunmaze".
# Usage: demo_ways_out.sh EXECUTABLE close|SIGINT|SIGTERM|SIGHUP|SIGQUIT|windowclose
set -u
. "$(dirname "$0")/demo_lib.sh"
exe="$1"
way="$2"
ulimit -c 0 # SIGQUIT's default action would leave a core file behind
trap 'rm -f "$demo_err"' EXIT
demo_err=$(mktemp)

case "$way" in
    close) expected=0 ;;
    SIG*) expected=$((128 + $(kill -l "${way#SIG}"))) ;;
    windowclose) expected=1 ;;
    *) fail "unknown way out $way" ;;
esac
runs=1
[ "$way" = windowclose ] && runs=5

for run in $(seq 1 "$runs"); do
    : >"$demo_err"
    start_demo "$exe"
    wm_class=$(xprop -id "$demo_wid" WM_CLASS)
    [ "$wm_class" = 'WM_CLASS(STRING) = "sunmaze", "sunmaze"' ] || fail "run $run: window class is: $wm_class"
    sleep 1
    kill -0 "$demo_pid" 2>/dev/null || fail "run $run: the demo ended by itself"
    case "$way" in
        close) wmctrl -c "$DEMO_TITLE" || fail "wmctrl could not send the close request" ;;
        SIG*) kill -s "${way#SIG}" "$demo_pid" ;;
        windowclose) xdotool windowclose "$demo_wid" || fail "xdotool could not destroy the window" ;;
    esac
    wait_exit 20
    [ "$demo_code" = "$expected" ] || fail "run $run: exit status $demo_code after $way, expected $expected"
    demo_window_gone || fail "run $run: demo window still there after $way"
    if [ "$way" = windowclose ]; then
        [ "$(wc -l <"$demo_err")" = 1 ] && grep -Eq '^sunmaze: X error [A-Za-z]*Bad[A-Za-z]*( \(.*\))? in request ' "$demo_err" ||
            fail "run $run: expected one line naming the X error, got: $(cat "$demo_err")"
        echo "run $run: $(cat "$demo_err")"
    fi
done
echo "PASS: $way ends the demo with exit status $expected ($runs run(s))"
