#!/usr/bin/env bash
# When the launcher cannot open, the program says why and exits non-zero (never 0, which would
# read as the user's choice to leave), and opens nothing.
#   launcher_exit.sh <sunmaze> <sunmaze built without dialog 101>
set -uo pipefail
sunmaze="$1"; nodialog="$2"
failures=0
check() { # check <name> <stderr pattern> -- command...
  local name="$1" pattern="$2"; shift 3
  local err rc
  err="$(timeout 20 "$@" 2>&1 >/dev/null)"; rc=$?
  # One line, the program's own: anything more (a sanitizer's report, say) fails the case too.
  if [ $rc -eq 0 ] || [ $rc -eq 124 ] || [ "$(wc -l <<<"$err")" -ne 1 ] || ! grep -q -- "$pattern" <<<"$err"; then
    echo "FAIL: $name: exit $rc, stderr [$err]"; failures=$((failures + 1))
  else
    echo "ok: $name (exit $rc: $err)"
  fi
}
check "no DISPLAY" "sunmaze: the launcher dialog could not open: No display" -- env -u DISPLAY "$sunmaze"
check "a display nobody serves" "sunmaze: the launcher dialog could not open: No display" -- env DISPLAY=:4093 "$sunmaze"
check "no dialog template" "the launcher dialog could not open: The specified resource name cannot be found" \
  -- env -u DISPLAY "$nodialog"
exit $(( failures > 0 ))
