# Shared by the test scripts and scripts/with-xvfb.sh (sourced, never run): waiting for a state
# with a wall-clock deadline, and keeping the files a failing check looked at.
#
# A check can take a second or more on a loaded machine (a screenshot and its scan), so a limit
# counted in polls says nothing about time: every limit here is in seconds of the wall clock, the
# check's own run time included. On top of each wait's own limit, a test run by CTest has one
# deadline for all its waits, a little before CTest's TIMEOUT (SUNMAZE_TEST_TIMEOUT, set with it
# by sunmaze_display_test): a wait that runs into it fails and says so, and the test still gets to
# print what it saw and to clean up instead of being killed without a word.

# Time left after the test's deadline for the failure message, the clean-up and the display's end.
SUNMAZE_TEST_MARGIN=20
if [ -z "${SUNMAZE_TEST_DEADLINE:-}" ] && [ -n "${SUNMAZE_TEST_TIMEOUT:-}" ]; then
    # Microseconds since the epoch, like now_us; inherited by every script the test runs.
    export SUNMAZE_TEST_DEADLINE=$(( ${EPOCHREALTIME/[.,]/} + (SUNMAZE_TEST_TIMEOUT - SUNMAZE_TEST_MARGIN) * 1000000 ))
fi

# now_us: the wall clock in microseconds (bash's EPOCHREALTIME, whose decimal mark follows the locale).
now_us() { echo $(( ${EPOCHREALTIME/[.,]/} )); }

# time_left SECONDS: SECONDS, or fewer when the test's deadline comes sooner (at least 1): the
# limit to give a command that waits by itself (timeout 20 xdotool search --sync ...).
time_left() {
    local limit="$1"
    if [ -n "${SUNMAZE_TEST_DEADLINE:-}" ]; then
        local left=$(( (SUNMAZE_TEST_DEADLINE - $(now_us)) / 1000000 ))
        (( left < limit )) && limit=$left
        (( limit < 1 )) && limit=1
    fi
    echo "$limit"
}

# wait_for SECONDS COMMAND...: runs COMMAND until it succeeds; false once SECONDS have passed, or
# the test's deadline, whichever comes first. COMMAND runs at least once, and once more after
# the limit when its last try started before it.
wait_for() {
    local limit="$1"; shift
    local start deadline by_test=0
    start=$(now_us)
    deadline=$(( start + limit * 1000000 ))
    if [ -n "${SUNMAZE_TEST_DEADLINE:-}" ] && (( SUNMAZE_TEST_DEADLINE < deadline )); then
        deadline=$SUNMAZE_TEST_DEADLINE; by_test=1
    fi
    while :; do
        "$@" && return 0
        (( $(now_us) < deadline )) || break
        sleep 0.1
    done
    if (( by_test )); then
        echo "wait_for: the test's time ran out (CTest's TIMEOUT is ${SUNMAZE_TEST_TIMEOUT}s) while waiting for: $*" >&2
    fi
    return 1
}

# keep_file FILE NAME: copies a file that a failing check looked at where it outlives the test
# (the test's folder in the build tree under CTest) and prints its new path.
keep_file() {
    local dir="${SUNMAZE_TEST_OUTPUT:-${TMPDIR:-/tmp}/sunmaze-test-output}"
    mkdir -p "$dir" && cp "$1" "$dir/$2" && echo "$dir/$2"
}
