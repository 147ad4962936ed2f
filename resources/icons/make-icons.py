#!/usr/bin/env python3
"""Draws the sunmaze icon (a sun inside a circular maze) and writes it in every form the build uses:

  icon-<size>-<bpp>.ico-image  one image of the icon group each, as a Windows icon resource holds
                               it: a bitmap header, palette, colour rows and transparency mask,
                               bottom row first; the 256-pixel image is a PNG file
  sunmaze.icon-group           the group directory that names the ten images by resource number
  hicolor/<n>x<n>/sunmaze.png  the same pictures for a Linux desktop's icon theme

Every byte follows from this script alone (no time stamps, no random numbers), so running it
again gives the same files.   python3 make-icons.py [output folder]
"""
import math
import os
import struct
import sys
import zlib

SUPERSAMPLE = 4

# The group, in order: (resource number, size, bits per pixel).
IMAGES = [
    (1, 48, 32), (2, 32, 32), (3, 16, 32),
    (4, 48, 8), (5, 32, 8), (6, 16, 8),
    (7, 48, 4), (8, 32, 4), (9, 16, 4),
    (10, 256, 32),
]
HICOLOR_SIZES = [16, 32, 48, 256]

# Maze rings: radius, and where the way through is (centre angle in radians).
RINGS = [(0.46, 0.6), (0.64, 2.9), (0.82, 4.8)]
RING_HALF_WIDTH = 0.045
GAP_HALF_ANGLE = 0.38
SUN_RADIUS = 0.30


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def sample(x, y):
    """Colour and coverage at a point of the square [-1, 1]^2."""
    r = math.hypot(x, y)
    if r > 0.98:
        return (0, 0, 0), 0.0
    theta = math.atan2(y, x) % (2 * math.pi)
    if r < SUN_RADIUS:
        return lerp((255, 244, 150), (255, 138, 0), (r / SUN_RADIUS) ** 1.5), 1.0
    # Rays between the sun and the first ring.
    ray = abs(math.sin(6 * theta))
    if r < RINGS[0][0] - RING_HALF_WIDTH and ray < 0.28 * (1 - (r - SUN_RADIUS) / 0.16):
        return (255, 170, 30), 1.0
    for radius, gap in RINGS:
        if abs(r - radius) < RING_HALF_WIDTH:
            off = abs((theta - gap + math.pi) % (2 * math.pi) - math.pi)
            if off > GAP_HALF_ANGLE:
                return lerp((255, 196, 64), (224, 80, 24), (radius - 0.46) / 0.36), 1.0
    # Spokes that close the maze's corridors.
    for radius, start in ((0.55, 1.9), (0.55, 5.2), (0.73, 0.3), (0.73, 3.6)):
        if abs(r - radius) < 0.09 + RING_HALF_WIDTH and abs((theta - start + math.pi) % (2 * math.pi) - math.pi) * r < RING_HALF_WIDTH:
            return (240, 120, 40), 1.0
    return lerp((44, 26, 92), (12, 14, 40), r), 1.0


def render(size):
    """Rows of (r, g, b, a) bytes, top row first."""
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            cover = 0.0
            for sy in range(n):
                for sx in range(n):
                    x = ((px + (sx + 0.5) / n) / size) * 2 - 1
                    y = ((py + (sy + 0.5) / n) / size) * 2 - 1
                    colour, c = sample(x, y)
                    cover += c
                    for i in range(3):
                        acc[i] += colour[i] * c
            alpha = cover / (n * n)
            if cover > 0:
                colour = tuple(int(round(v / cover)) for v in acc)
            else:
                colour = (0, 0, 0)
            row.append(colour + (int(round(alpha * 255)),))
        rows.append(row)
    return rows


# The 16 colours of the standard 4-bit palette, and a 6x6x6 cube with a grey ramp for 8 bits.
PALETTE_4 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
PALETTE_8 = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
PALETTE_8 += [(int(round(i * 255 / 39)),) * 3 for i in range(40)]


BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def nearest(palette, colour):
    best, index = None, 0
    for i, p in enumerate(palette):
        d = sum((a - b) ** 2 for a, b in zip(p, colour))
        if best is None or d < best:
            best, index = d, i
    return index


def padded(row_bytes):
    return row_bytes + b"\0" * (-len(row_bytes) % 4)


def dib_image(rows, bpp):
    """An icon image as Windows stores it: header with the doubled height, palette, colour rows,
    then the 1-bit mask (1 = transparent), both bottom-up with rows padded to 4 bytes."""
    size = len(rows)
    palette = {4: PALETTE_4, 8: PALETTE_8}.get(bpp, [])
    colour_rows = []
    mask_rows = []
    for y, row in reversed(list(enumerate(rows))):
        if bpp == 32:
            data = b"".join(struct.pack("BBBB", b, g, r, a) for r, g, b, a in row)
        else:
            # Sixteen colours need an ordered dither to keep the sun's yellow and the rings' orange.
            spread = 96 if bpp == 4 else 24
            indices = [nearest(palette, tuple(v + spread * (BAYER[y % 4][x % 4] / 16 - 0.5) for v in (r, g, b)))
                       if a >= 128 else 0 for x, (r, g, b, a) in enumerate(row)]
            if bpp == 8:
                data = bytes(indices)
            else:
                data = bytes((indices[i] << 4) | indices[i + 1] for i in range(0, size, 2))
        colour_rows.append(padded(data))
        bits = 0
        mask = bytearray()
        for i, (_, _, _, a) in enumerate(row):
            bits = (bits << 1) | (1 if a < 128 else 0)
            if i % 8 == 7:
                mask.append(bits)
                bits = 0
        mask_rows.append(padded(bytes(mask)))
    image = b"".join(colour_rows) + b"".join(mask_rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bpp, 0, len(image), 0, 0, 0, 0)
    pal = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in palette)
    return header + pal + image


def png_image(rows):
    size = len(rows)
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    pictures = {size: render(size) for size in sorted({s for _, s, _ in IMAGES} | set(HICOLOR_SIZES))}
    directory = struct.pack("<HHH", 0, 1, len(IMAGES))
    for number, size, bpp in IMAGES:
        data = png_image(pictures[size]) if size == 256 else dib_image(pictures[size], bpp)
        with open(os.path.join(out, "icon-%d-%d.ico-image" % (size, bpp)), "wb") as f:
            f.write(data)
        colours = 16 if bpp == 4 else 0
        directory += struct.pack("<BBBBHHIH", size % 256, size % 256, colours, 0, 1, bpp, len(data), number)
    with open(os.path.join(out, "sunmaze.icon-group"), "wb") as f:
        f.write(directory)
    for size in HICOLOR_SIZES:
        folder = os.path.join(out, "hicolor", "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "sunmaze.png"), "wb") as f:
            f.write(png_image(pictures[size]))


if __name__ == "__main__":
    main()
