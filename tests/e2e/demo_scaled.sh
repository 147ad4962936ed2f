#!/usr/bin/env bash
# A launcher row whose size the display lacks: the demo's window covers the whole screen and shows
# the picture scaled to fit, aspect kept, centred, black bars around it.
# Usage: demo_scaled.sh EXECUTABLE ROW WIDTH HEIGHT
set -u
. "$(dirname "$0")/demo_lib.sh"
exe="$1"; row="$2"; pw="$3"; ph="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
read -r sw sh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')

# Where the picture must sit, worked out here on its own: full height with bars left and right when
# the picture is relatively taller than the screen, else full width with bars above and below.
if (( pw * sh <= ph * sw )); then
    rh=$sh; rw=$(( (2 * pw * sh + ph) / (2 * ph) ))
else
    rw=$sw; rh=$(( (2 * ph * sw + pw) / (2 * pw) ))
fi
rx=$(( (sw - rw) / 2 )); ry=$(( (sh - rh) / 2 ))

keys=(Tab Tab)
for _ in $(seq 0 "$row"); do keys+=(Down); done
export SUNMAZE_PRESENTATION_REPORT=1
start_demo "$exe" "${keys[@]}" 2>"$work/stderr"
size=$(window_size "$demo_wid")
[ "$size" = "${sw}x${sh}" ] || fail "demo window is $size, expected the whole screen ${sw}x${sh}"
# The kit's own account of what it made of the display, once it has drawn.
presented() { grep -q "^presentation: picture ${pw}x${ph} .* scaled" "$work/stderr"; }
wait_for 30 presented
grep -q "^presentation: picture ${pw}x${ph} drawable ${sw}x${sh} scaled at ${rx},${ry} size ${rw}x${rh}\$" \
    "$work/stderr" || fail "presentation: $(grep presentation "$work/stderr" | tail -1), expected ${rw}x${rh} at ${rx},${ry}"
# Every pixel outside the picture's rectangle is black; inside, the picture (the panel's grey at
# least) is not. A slow machine may not have shown the first frames yet: look again until it has.
wait_for 60 screen_shows_picture_only "$work" "$sw" "$sh" "$rx" "$ry" "$rw" "$rh" ||
    fail "screenshot check: $(cat "$work/check.txt"); screenshot kept as $(keep_file "$work/screen.png" "scaled-${pw}x${ph}.png")"
[ -n "${KEEP_SCREENSHOT:-}" ] && cp "$work/screen.png" "$KEEP_SCREENSHOT"
cat "$work/check.txt"
kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended early"
wait_for 20 activate "$demo_wid" || fail "the demo window never got the focus"
xdotool key Escape
wait_exit 20
[ "$demo_code" = "0" ] || fail "exit code $demo_code"
echo "PASS: ${pw}x${ph} fills ${rw}x${rh} at ${rx},${ry} of the ${sw}x${sh} screen, black bars around it"
