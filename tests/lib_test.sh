#!/usr/bin/env bash
# The shared wait of the test scripts counts wall-clock time, not polls: a check that takes a
# while is tried only as often as fits in the limit, and no wait outlives the test's own deadline.
# Tries are counted rather than time measured, so that a loaded machine cannot make it fail.
#   lib_test.sh [FILE]   FILE: the script that defines wait_for (tests/lib.sh)
set -u
lib="${1:-$(dirname "$0")/lib.sh}"
unset SUNMAZE_TEST_TIMEOUT SUNMAZE_TEST_DEADLINE
. "$lib"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A check that never holds and takes at least a second of the wall clock.
tries=0
slow_false() { tries=$((tries + 1)); sleep 1; return 1; }
quick_false() { tries=$((tries + 1)); return 1; }
third_time() { tries=$((tries + 1)); [ "$tries" -ge 3 ]; }

# name | limit | check | expected result | most tries
cases=(
  "a slow check within 2 s|2|slow_false|1|3"
  "a slow check within 4 s|4|slow_false|1|5"
  "a check that holds at the third try|30|third_time|0|3"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name limit check want most <<<"$c"
  tries=0; before=$failures
  wait_for "$limit" "$check"; got=$?
  [ "$got" = "$want" ] || fail "$name: wait_for gave $got, expected $want"
  (( tries >= 1 && tries <= most )) || fail "$name: the check ran $tries times, expected 1 to $most"
  [ "$failures" = "$before" ] && echo "ok: $name ($tries tries)"
done

# The test's deadline, already past: one try, false, and a message that says why.
SUNMAZE_TEST_TIMEOUT=300
SUNMAZE_TEST_DEADLINE=$(( ${EPOCHREALTIME/[.,]/} - 1000000 ))
tries=0
msg="$(wait_for 60 quick_false 2>&1; echo "result $?; tries $tries")"
[[ "$msg" == *"time ran out"*"result 1; tries 1" ]] && echo "ok: past the test's deadline: $msg" ||
  fail "past the test's deadline: $msg"
# time_left gives the command that waits by itself no more than the test has left (at least 1).
left=$(time_left 20 2>/dev/null)
[ "$left" = 1 ] || fail "time_left past the deadline gave '$left', expected 1"
SUNMAZE_TEST_DEADLINE=$(( ${EPOCHREALTIME/[.,]/} + 3600 * 1000000 ))
left=$(time_left 20 2>/dev/null)
[ "$left" = 20 ] || fail "time_left an hour before the deadline gave '$left', expected 20"

exit $(( failures > 0 ))
