#!/usr/bin/env bash
# Lists the build refuses, each with the line and the reason, and one it takes.
#   check.sh <platform/win32 folder>
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
win32="$1"
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
failures=0
# One build folder for all, so the compilers are looked for once; CMake wraps long messages, so
# the output is read as one line.
configure() { # configure <list> [extra]
  local out rc
  out="$(cmake -S "$here" -B "$tmp/b" -DSUNMAZE_WIN32_DIR="$win32" -DLIST="$here/$1" -DEXTRA="${2:-}" 2>&1)"; rc=$?
  tr -s ' \n' '  ' <<<"$out"
  return $rc
}
refused() { # refused <list> <expected message>
  local out
  if out="$(configure "$1")"; then
    echo "FAIL: $1 was accepted"; failures=$((failures + 1))
  elif ! grep -qF -- "$2" <<<"$out"; then
    echo "FAIL: $1: expected \"$2\" in: $out"; failures=$((failures + 1))
  else
    echo "ok: $1"
  fi
}
refused short-line.list "short-line.list:1: expected <name> <type> <language> <file>"
refused twice.list "twice.list:2: 5 ttf 1035 is listed twice"
refused twice-by-name.list "twice-by-name.list:2: NAME 3 0 is listed twice"
refused missing-file.list "missing-file.list:1: no file"
refused number-zero.list "number-zero.list:1: resource number 0 is not in 1-65535"
refused number-too-large.list "resource number 65536 is not in 1-65535"
refused unknown-rt.list "unknown-rt.list:1: resource type 'RT_BOGUS'"
refused language-name.list "language-name.list:1: language 'en-US' must be a number"
refused dashed-name.list "dashed-name.list:1: resource name 'my-name'"
if out="$(configure good.list)" && grep -q '{nullptr, 5, "TTF", 0, 1035' "$tmp/b/table_resources/ResourceTable.cpp" \
   && grep -q '{"ID", 0, nullptr, 14, 1035' "$tmp/b/table_resources/ResourceTable.cpp"; then
  echo "ok: good.list"
else
  echo "FAIL: good.list: $out"; failures=$((failures + 1))
fi
if out="$(configure good.list "EXCLUDE;5")" && ! grep -q 'nullptr, 5, "TTF"' "$tmp/b/table_resources/ResourceTable.cpp" \
   && grep -q '"ID"' "$tmp/b/table_resources/ResourceTable.cpp"; then
  echo "ok: good.list less 5"
else
  echo "FAIL: EXCLUDE 5: $out"; failures=$((failures + 1))
fi
exit $(( failures > 0 ))
