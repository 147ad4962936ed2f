#!/usr/bin/env bash
# The demo under a Wayland compositor (weston with its x11 back end on the current X display, and
# Xwayland for the launcher), through one of SDL's video drivers: at every size tried the demo's
# picture covers weston's output, scaled to fit with black bars where the aspects differ.
#   demo_weston.sh EXECUTABLE x11|wayland ROW:WIDTHxHEIGHT...
# Runs inside with-xvfb.sh; the X display's size is weston's output size.
set -u
exe="$1"; driver="$2"; shift 2
. "$(dirname "$0")/demo_lib.sh"
outer_display="$DISPLAY"
read -r ow oh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')

runtime="$(mktemp -d)"; chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
weston_pid=""; demo_pid=""
weston_ended() { ! kill -0 "$weston_pid" 2>/dev/null; }
# The demo goes before the compositor that its windows live in.
cleanup() {
    if [ -n "$demo_pid" ]; then
        kill "$demo_pid" 2>/dev/null
        wait_for 10 demo_ended || kill -KILL "$demo_pid" 2>/dev/null
    fi
    if [ -n "$weston_pid" ]; then
        kill "$weston_pid" 2>/dev/null
        wait_for 10 weston_ended || kill -KILL "$weston_pid" 2>/dev/null
    fi
    wait 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT
# The clean-up ends the demo, and weston's last words say what it made of the failure.
fail() { echo "FAIL: $*" >&2; [ -f "$runtime/weston.log" ] && tail -5 "$runtime/weston.log" >&2; exit 1; }

weston --backend=x11-backend.so --xwayland --width="$ow" --height="$oh" --socket=wayland-sunmaze \
       --idle-time=0 --no-config --log="$runtime/weston.log" >/dev/null 2>&1 &
weston_pid=$!
wait_for 30 test -S "$runtime/wayland-sunmaze" || fail "weston did not start"
wait_for 30 grep -q "xserver listening on display" "$runtime/weston.log" || fail "no Xwayland display"
xwayland_display="$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$runtime/weston.log" | head -1)"
export WAYLAND_DISPLAY=wayland-sunmaze

# True when the window has Xwayland's input focus; otherwise asks for it again (a request made
# while the compositor was still managing the window can be dropped).
launcher_has_focus() {
    [ "$(DISPLAY="$xwayland_display" xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    DISPLAY="$xwayland_display" xdotool windowactivate "$1" >/dev/null 2>&1
    return 1
}

# Weston draws its pointer into its output, over any window. Its x11 back end takes the X pointer's
# place only when the pointer enters its window, and turns later X motion into relative motion (the
# new X position less the last one it saw); a weston that missed that entry keeps its pointer at
# the output's corner, on a bar, and a move of the X pointer to where it already is (Xvfb starts it
# in the middle) moves nothing. A sweep from one corner of the display to the opposite one takes
# weston's pointer, wherever it was, to that far corner (it stops at the output's edges); from
# there the way back to the middle, which the picture covers at every size, is known.
pointer_to_middle() {
    DISPLAY="$outer_display" xdotool mousemove 0 0 mousemove $((ow - 1)) $((oh - 1)) mousemove $((ow / 2)) $((oh / 2))
}

for choice in "$@"; do
    row="${choice%%:*}"; size="${choice#*:}"; pw="${size%x*}"; ph="${size#*x}"
    # Where the picture must sit on the output, worked out here on its own.
    if (( pw * oh <= ph * ow )); then rh=$oh; rw=$(( (2 * pw * oh + ph) / (2 * ph) ))
    else rw=$ow; rh=$(( (2 * ph * ow + pw) / (2 * pw) )); fi
    rx=$(( (ow - rw) / 2 )); ry=$(( (oh - rh) / 2 ))
    log="$runtime/demo-$size.log"

    DISPLAY="$xwayland_display" SDL_VIDEODRIVER="$driver" SUNMAZE_PRESENTATION_REPORT=1 "$exe" 2>"$log" &
    demo_pid=$!
    launcher=$(DISPLAY="$xwayland_display" timeout "$(time_left 20)" xdotool search --sync --name "$LAUNCHER_TITLE" | head -1)
    [ -n "$launcher" ] || fail "$driver $size: no launcher"
    keys=(Tab Tab)
    for _ in $(seq 0 "$row"); do keys+=(Down); done
    # Keys typed before the compositor has given the launcher the input focus are lost, and the
    # rest would start the demo with no line chosen: wait for the focus itself.
    wait_for 20 launcher_has_focus "$launcher" || fail "$driver $size: the launcher never got the input focus"
    DISPLAY="$xwayland_display" xdotool key --delay 80 "${keys[@]}" Return
    # The kit reports each new state of its presentation; the one to wait for covers the output.
    expected="presentation: picture ${pw}x${ph} drawable ${ow}x${oh} [a-z]* at ${rx},${ry} size ${rw}x${rh}"
    wait_for 60 grep -q "^${expected}\$" "$log" ||
        fail "$driver $size: $(grep presentation "$log" | tail -1 || true) (expected: $expected) $(grep -v presentation "$log" | tail -3)"
    kill -0 "$demo_pid" 2>/dev/null || fail "$driver $size: the demo ended early"
    last="$(grep presentation "$log" | tail -1)"
    [[ "$last" =~ ^${expected}$ ]] || fail "$driver $size: the presentation moved on: $last"
    # Weston animates windows in and out (the launcher fades away); look at its output, as the X
    # display shows it, until it has settled on the demo's picture alone (and on the pointer
    # moved out of the bars).
    pointer_to_middle
    wait_for 40 screen_shows_picture_only "$runtime" "$ow" "$oh" "$rx" "$ry" "$rw" "$rh" ||
        fail "$driver $size: $(cat "$runtime/check.txt"); screenshot kept as $(keep_file "$runtime/screen.png" "weston-$driver-$size.png")"
    cat "$runtime/check.txt"
    [ -n "${WESTON_SCREENSHOTS:-}" ] && cp "$runtime/screen.png" "$WESTON_SCREENSHOTS/weston-$driver-$size.png"
    kill -TERM "$demo_pid"
    wait_exit 20
    code=$demo_code
    demo_pid=""
    # The normal shut-down, then the end by the signal itself, as a shell sees it.
    [ "$code" = 143 ] || fail "$driver $size: exit code $code after SIGTERM"
    echo "ok: $driver $size covers the ${ow}x${oh} output: $last"
done
echo "PASS: weston, SDL's $driver driver"
