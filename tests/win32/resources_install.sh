#!/usr/bin/env bash
# `cmake --install` puts the executable, a desktop entry, the icon in the hicolor theme, whose
# pictures are the ones of the executable's icon group, and the embedded font's licence notice.
#   resources_install.sh <build folder> <resources folder>
set -euo pipefail
build="$1"; res="$2"
prefix="$(mktemp -d)"; trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
status=0
for f in bin/sunmaze share/applications/sunmaze.desktop \
         share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/sunmaze.png; do
  [ -e "$prefix/$f" ] || { echo "missing: $f"; status=1; }
done
[ -x "$prefix/bin/sunmaze" ] || { echo "bin/sunmaze is not executable"; status=1; }
cmp -s "$prefix/share/doc/sunmaze/Go-Regular.LICENSE" "$res/fonts/Go-Regular.LICENSE" ||
  { echo "share/doc/sunmaze/Go-Regular.LICENSE is not the font's licence notice"; status=1; }
desktop="$prefix/share/applications/sunmaze.desktop"
for line in "[Desktop Entry]" "Type=Application" "Name=Sunmaze" "Exec=sunmaze" "Icon=sunmaze" "StartupWMClass=sunmaze"; do
  grep -qxF "$line" "$desktop" || { echo "desktop entry lacks: $line"; status=1; }
done
python3 - "$prefix/share/icons/hicolor" "$res/icons" <<'PY' || status=1
import struct, sys, zlib
theme, icons = sys.argv[1], sys.argv[2]

def png_pixels(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, size = 8, b"", None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 6), "not 8-bit RGBA"
            size = (w, h)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    w, h = size
    stride = 4 * w
    rows = []
    for y in range(h):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        assert line[0] == 0, "filtered rows are not expected from our writer"
        rows.append(line[1:])
    return size, rows

def dib_pixels(data, size):
    header, width, height, planes, bits = struct.unpack("<IiiHH", data[:16])
    assert (header, width, height, bits) == (40, size, 2 * size, 32)
    rows = []
    for y in range(size):
        line = data[40 + (size - 1 - y) * 4 * size:40 + (size - y) * 4 * size]
        rows.append(b"".join(bytes((line[i + 2], line[i + 1], line[i], line[i + 3])) for i in range(0, len(line), 4)))
    return rows

bad = 0
for size in (16, 32, 48, 256):
    installed = open(f"{theme}/{size}x{size}/apps/sunmaze.png", "rb").read()
    (w, h), rows = png_pixels(installed)
    if (w, h) != (size, size):
        print(f"{size}: installed picture is {w}x{h}"); bad = 1; continue
    image = open(f"{icons}/icon-{size}-32.ico-image", "rb").read()
    same = installed == image if size == 256 else rows == dib_pixels(image, size)
    if not same:
        print(f"{size}: installed picture differs from the icon group's 32-bit image"); bad = 1
sys.exit(bad)
PY
exit $status
