#!/usr/bin/env bash
# The committed dialog template and icon files are exactly what their committed scripts make.
#   resources_regenerate.sh <resources folder>
set -euo pipefail
res="$1"
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
python3 "$res/dialog/make-launcher-dialog.py" "$tmp/launcher.dlg"
cmp "$tmp/launcher.dlg" "$res/dialog/launcher.dlg"
mkdir "$tmp/icons"
python3 "$res/icons/make-icons.py" "$tmp/icons"
status=0
for f in $(cd "$tmp/icons" && find . -type f | sort); do
  cmp "$tmp/icons/$f" "$res/icons/$f" || status=1
done
# And nothing committed that the script no longer makes.
for f in $(cd "$res/icons" && find . -type f ! -name '*.py' | sort); do
  [ -e "$tmp/icons/$f" ] || { echo "$f is not made by make-icons.py"; status=1; }
done
exit $status
