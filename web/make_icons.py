#!/usr/bin/python3
"""make_icons.py ICON.ico OUTDIR SIZE...: the web app's PNG icons,
OUTDIR/icon-SIZE.png, from the program's icon resource. Each SIZE is a
whole multiple of the icon's own size, scaled nearest-neighbour so that the
pixel art stays sharp; what the icon's mask leaves out stays transparent.
Reads the icon's first image, an uncompressed bitmap of 1, 4, 8, 24 or 32
bits a pixel, with Python's standard library alone."""

import os
import struct
import sys
import zlib


def read_icon(data):
    """The icon's first image as (width, height, rows of RGBA tuples, top
    row first)."""
    reserved, kind, count = struct.unpack_from('<HHH', data, 0)
    if reserved != 0 or kind != 1 or count < 1:
        sys.exit('make_icons.py: not an icon file')
    size, offset = struct.unpack_from('<II', data, 6 + 8)
    (header, width, double_height, planes, bits, compression) = struct.unpack_from(
        '<IiiHHI', data, offset)
    height = double_height // 2
    if compression != 0 or bits not in (1, 4, 8, 24, 32):
        sys.exit('make_icons.py: an icon of %d bits, compression %d, is not read' %
                 (bits, compression))
    colours = struct.unpack_from('<I', data, offset + 32)[0] or (1 << bits if bits <= 8 else 0)
    palette_at = offset + header
    palette = [struct.unpack_from('<BBBB', data, palette_at + 4 * i) for i in range(colours)]
    pixels_at = palette_at + 4 * colours
    stride = (width * bits + 31) // 32 * 4
    mask_at = pixels_at + stride * height
    mask_stride = (width + 31) // 32 * 4
    rows = []
    for y in range(height - 1, -1, -1):  # bottom-up
        row = []
        for x in range(width):
            at = pixels_at + y * stride
            if bits <= 8:
                bit = x * bits
                index = (data[at + bit // 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1)
                b, g, r, _ = palette[index]
                a = 255
            else:
                b, g, r = data[at + x * bits // 8:at + x * bits // 8 + 3]
                a = data[at + x * 4 + 3] if bits == 32 else 255
            masked = data[mask_at + y * mask_stride + x // 8] >> (7 - x % 8) & 1
            row.append((r, g, b, 0 if masked else a))
        rows.append(row)
    return width, height, rows


def png(width, height, rows):
    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body +
                struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF))

    raw = b''.join(b'\0' + bytes(c for pixel in row for c in pixel) for row in rows)
    return (b'\x89PNG\r\n\x1a\n' +
            chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main(icon, outdir, sizes):
    with open(icon, 'rb') as f:
        width, height, rows = read_icon(f.read())
    os.makedirs(outdir, exist_ok=True)
    for size in sizes:
        if size % width or size % height:
            sys.exit('make_icons.py: %d is not a multiple of %dx%d' % (size, width, height))
        scaled = [[pixel for pixel in row for _ in range(size // width)]
                  for row in rows for _ in range(size // height)]
        with open(os.path.join(outdir, 'icon-%d.png' % size), 'wb') as f:
            f.write(png(size, size, scaled))


if __name__ == '__main__':
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]])
