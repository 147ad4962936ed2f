#!/usr/bin/env bash
# The start-up: WinMain's result becomes the exit status; a failure leaving WinMain is reported
# with its message and gives status 1.   startup.sh <startup_probe>
set -uo pipefail
probe="$1"
failures=0
check() { # check <name> <expected status> <expected stdout> <expected stderr> -- args...
  local name="$1" status="$2" out="$3" err="$4"; shift 5
  local got_out got_err rc
  got_out="$("$probe" "$@" 2>/tmp/startup-err.$$)"; rc=$?
  got_err="$(cat /tmp/startup-err.$$)"; rm -f /tmp/startup-err.$$
  if [ "$rc" != "$status" ] || [ "$got_out" != "$out" ] || [ "$got_err" != "$err" ]; then
    echo "FAIL: $name: status $rc, stdout [$got_out], stderr [$got_err]"; failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
}
name="$(basename "$probe")"
check "WinMain's result is the exit status" 0 "" "" -- return 0
check "a non-zero result too" 7 "" "" -- return 7
check "static objects exist before WinMain, which gets its own module" 0 "static 42 instance self previous null" "" -- static
check "the arguments after the program's name, as one line" 0 "[one two  three]" "" -- one "two " three
check "no arguments, an empty line" 0 "[]" "" --
check "an exception is reported with its message" 1 "" "$name: the sky fell" -- throw the sky fell
check "anything else thrown is reported too" 1 "" "$name: stopped by an unknown failure" -- throw-int
exit $(( failures > 0 ))
