#!/usr/bin/env python3
"""Draws the program's icon (a treble clef) and picture (two cartoon eyes).

Writes resources/quavix.ico (32x32, 16 colours, transparent background) and
resources/zezovazid.bmp (101x80, 16 colours). Only the standard library is
used, so the committed files can be made again on any machine:

    python3 tools/draw_resources.py
"""

import math
import os
import struct

# The 16-colour palette of Windows, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, GREY, SILVER, BLUE, CYAN, WHITE = 0, 4, 8, 7, 12, 14, 15


def palette_bytes():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)


def pack_4bpp_rows(pixels, width, height):
    """Bottom-up rows of 4-bit indices, each padded to a multiple of 4 bytes."""
    stride = ((width * 4 + 31) // 32) * 4
    out = bytearray()
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            value = pixels[y][x]
            if x % 2 == 0:
                row[x // 2] |= value << 4
            else:
                row[x // 2] |= value
        out += row
    return bytes(out)


def info_header(width, height, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, image_size, 0, 0, 16, 16)


# --- The treble clef -------------------------------------------------------

# The clef's stroke, from the centre of its spiral to the end of its tail,
# as points of a 32x32 grid with the stroke's half-width at each point.
CLEF_PATH = [
    (17.0, 20.5, 0.8), (19.2, 19.6, 1.0), (20.6, 22.4, 1.2), (18.6, 25.6, 1.5),
    (14.2, 25.8, 1.7), (10.6, 22.4, 1.8), (11.0, 17.2, 1.6), (14.6, 13.0, 1.3),
    (18.6, 9.2, 1.2), (20.4, 5.0, 1.0), (19.0, 1.6, 0.8), (16.4, 2.8, 0.8),
    (15.2, 7.5, 0.9), (15.8, 14.0, 1.0), (16.8, 21.0, 1.0), (17.4, 26.5, 1.0),
    (16.6, 29.6, 1.0), (14.0, 30.6, 0.9), (12.0, 29.4, 0.8),
]
CLEF_DOT = (12.8, 28.6, 1.6)


def catmull_rom(points, steps=24):
    """Samples a smooth curve through `points` (x, y, half-width)."""
    pts = [points[0]] + points + [points[-1]]
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(steps):
            t = s / steps
            yield tuple(
                0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t
                       + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t * t
                       + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t ** 3)
                for k in range(3))
    yield points[-1]


def draw_clef():
    size = 32
    samples = list(catmull_rom(CLEF_PATH)) + [CLEF_DOT]
    pixels = [[None] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            cx, cy = x + 0.5, y + 0.5
            # Distance from the pixel to the stroke, relative to its width.
            best = min(math.hypot(cx - sx, cy - sy) - w for sx, sy, w in samples)
            if best > 0.6:
                continue
            if best > -0.3:
                pixels[y][x] = NAVY
            else:
                pixels[y][x] = BLUE
    # Light falls from the upper left: a cyan edge on those sides of the stroke.
    for y in range(size):
        for x in range(size):
            if pixels[y][x] != BLUE:
                continue
            up_left = [pixels[y - 1][x] if y > 0 else None, pixels[y][x - 1] if x > 0 else None]
            if NAVY in up_left:
                pixels[y][x] = CYAN
    return pixels


def write_icon(path, pixels):
    size = len(pixels)
    colours = [[p if p is not None else BLACK for p in row] for row in pixels]
    xor = pack_4bpp_rows(colours, size, size)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(size)):
        row = bytearray(mask_stride)
        for x in range(size):
            if pixels[y][x] is None:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    image = info_header(size, size * 2, len(xor) + len(mask)) + palette_bytes() + xor + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(directory + entry + image)


# --- The eyes ---------------------------------------------------------------


def draw_eyes():
    width, height = 101, 80
    pixels = [[BLACK] * width for _ in range(height)]
    eyes = [(27.0, 40.0), (74.0, 40.0)]
    rx, ry = 22.0, 33.0
    for y in range(height):
        for x in range(width):
            cx, cy = x + 0.5, y + 0.5
            for ex, ey in eyes:
                r = math.hypot((cx - ex) / rx, (cy - ey) / ry)
                if r <= 1.0:
                    # A grey rim gives the white of the eye its round shape.
                    pixels[y][x] = WHITE if r < 0.9 else SILVER if r < 0.96 else GREY
            # Pupils looking down and toward each other, each with a glint.
            for px, py in [(33.0, 49.0), (68.0, 49.0)]:
                d = math.hypot(cx - px, cy - py)
                if d <= 10.5:
                    pixels[y][x] = BLACK
                if math.hypot(cx - (px - 4.0), cy - (py - 4.5)) <= 2.6:
                    pixels[y][x] = WHITE
    return pixels


def write_bitmap(path, pixels):
    height, width = len(pixels), len(pixels[0])
    data = pack_4bpp_rows(pixels, width, height)
    offset = 14 + 40 + 16 * 4
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(header + info_header(width, height, len(data)) + palette_bytes() + data)


def main():
    resources = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    write_icon(os.path.join(resources, "quavix.ico"), draw_clef())
    write_bitmap(os.path.join(resources, "zezovazid.bmp"), draw_eyes())


if __name__ == "__main__":
    main()
