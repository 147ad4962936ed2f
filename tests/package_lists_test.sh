#!/usr/bin/env bash
# The package lists say what a user installs: scripts/packages.txt what building and running the
# demo needs, scripts/packages-tests.txt what the tests need besides. Checked against a build:
#   - the lists are apart, and name installed packages;
#   - every system header the demo's own code compiles against belongs to a package of the demo's
#     list or to one they depend on, and every library package on the list gives the demo a
#     header (nothing on it that the demo does not use);
#   - every package of the tests' list is used by the tests: a header that a test compiles
#     against, or a command or file of the package named in the tests' and scripts' files.
#   package_lists_test.sh <source folder> <build folder>
set -uo pipefail
src="$1"; build="$2"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
list() { grep -v -e '^#' -e '^$' "$src/scripts/$1"; }
mapfile -t demo < <(list packages.txt)
mapfile -t tests < <(list packages-tests.txt)

for p in $(printf '%s\n' "${demo[@]}" "${tests[@]}" | sort | uniq -d); do fail "$p is on both lists"; done
for p in "${demo[@]}" "${tests[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fail "$p is not an installed package"
done

# owners FILE...: the packages that own the files, one a line.
owners() { [ $# -eq 0 ] || dpkg -S "$@" 2>/dev/null | sed 's/: .*//; s/, /\n/g; s/:[a-z0-9]*$//' | sed 's/:.*//' | sort -u; }
# headers DEPFILE...: the system headers named in compile dependency files, real paths.
headers() { cat "$@" | tr ' \\' '\n\n' | grep '^/usr/' | xargs -r realpath -e 2>/dev/null | sort -u; }

# The demo's own objects: everything built for the sunmaze executable, not for tests or benchmarks.
mapfile -t demo_deps < <(find "$build/app" "$build/analysis" "$build/platform" "$build/resources" -name '*.o.d')
[ ${#demo_deps[@]} -gt 0 ] || { echo "FAIL: no dependency files of the demo under $build"; exit 1; }
mapfile -t demo_headers < <(headers "${demo_deps[@]}")
mapfile -t demo_owners < <(owners "${demo_headers[@]}")
closure="$(apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
             --no-breaks --no-replaces --no-enhances "${demo[@]}" 2>/dev/null | grep -v '^ ' | sed 's/:.*//' | sort -u)"
for p in "${demo_owners[@]}"; do
  grep -qx "$p" <<<"$closure" || fail "the demo compiles against $p, which scripts/packages.txt does not bring"
done
tools=" cmake g++ make pkg-config libgl1-mesa-dri "
for p in "${demo[@]}"; do
  case "$tools" in *" $p "*) continue ;; esac
  grep -qx "$p" < <(printf '%s\n' "${demo_owners[@]}") || fail "scripts/packages.txt lists $p, which the demo does not compile against"
done

# The packages of the headers the tests' own objects compile against, and of those the tests' and
# benchmarks' sources name (a sanitizer build has no benchmarks).
mapfile -t test_deps < <(find "$build/tests" "$build/bench" -name '*.o.d' 2>/dev/null)
mapfile -t test_owners < <(owners $(headers "${test_deps[@]}") $(
  grep -rhoE '^#include <[^>]+>' "$src/tests" "$src/bench" | sed 's/^#include <//; s/>$//' | sort -u |
    while read -r h; do [ -f "/usr/include/$h" ] && realpath "/usr/include/$h"; done))
# Words outside comments: the code of scripts, and the string literals of C++ files (commands the
# tests run), so that an English word in a comment does not pass for a command ("play" is sox's).
words="$(find "$src/tests" "$src/scripts" "$src/bench" -type f \( -name '*.sh' -o -name '*.py' -o -name 'CMakeLists.txt' \
           -o -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 python3 -c '
import re, sys
for path in sys.argv[1:]:
    text = open(path, encoding="utf-8", errors="replace").read()
    if path.endswith((".cpp", ".h")):
        print("\n".join(re.findall(r"\"((?:[^\"\\\n]|\\.)*)\"", text)))
    else:
        print("\n".join(line.split("#", 1)[0] for line in text.splitlines()))
' | tr -c 'A-Za-z0-9_.+-' '\n' | sort -u)"
# The packages of the commands those files name (through alternatives' links), and of the X
# server's video drivers by the name a configuration gives them.
commands="$(comm -12 <(ls /usr/bin /usr/sbin 2>/dev/null | sort -u) <(echo "$words"))"
used="$(for c in $commands; do realpath -e "/usr/bin/$c" 2>/dev/null || realpath -e "/usr/sbin/$c"; done |
        sort -u | xargs -r dpkg -S 2>/dev/null | sed 's/:.*//; s/, /\n/g')"
for drv in /usr/lib/xorg/modules/drivers/*_drv.so; do
  name="$(basename "$drv" _drv.so)"
  grep -qxF "$name" <<<"$words" && used+=$'\n'"$(dpkg -S "$drv" 2>/dev/null | sed 's/:.*//')"
done
used+=$'\n'"$(printf '%s\n' "${test_owners[@]}")"
for p in "${tests[@]}"; do
  grep -qx "$p" <<<"$used" && continue
  # A package that only brings others (imagemagick: no files but its documents) counts through
  # what it depends on.
  own="$(dpkg -L "$p" | grep -v -e '^/usr/share/doc' -e '^/\.$' | while read -r f; do [ -d "$f" ] || echo "$f"; done)"
  [ -z "$own" ] || { fail "scripts/packages-tests.txt lists $p, which no test uses (no header, command or driver of it named)"; continue; }
  deps="$(apt-cache depends --installed --no-recommends --no-suggests "$p" 2>/dev/null | sed -n 's/^ *Depends: //p')"
  for d in $deps; do grep -qx "$d" <<<"$used" && continue 2; done
  fail "scripts/packages-tests.txt lists $p, which no test uses (no header, command or driver of it named)"
done

[ $failures -eq 0 ] && echo "PASS: ${#demo[@]} packages for the demo, ${#tests[@]} more for the tests, each used"
exit $(( failures > 0 ))
