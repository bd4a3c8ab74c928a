"""The screen's pixels, as a person sees them, for the session tests.

Usage: pixels.py contrast X Y WIDTH HEIGHT
         prints the rectangle's background (its commonest colour) as
         RRGGBB and the contrast ratio of its most distinct pixel against
         it, as WCAG defines the ratio (1 to 21; 4.5 for readable text)
       pixels.py save FILE.png
         saves the whole screen
Coordinates are the screen's ($DISPLAY).
"""

import collections
import sys

import gi

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402


def luminance(rgb):
    """The relative luminance of an sRGB colour of 0-255 components."""

    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    """The contrast ratio of two colours."""
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def grab(x, y, width, height):
    """The pixels of a rectangle of the screen, as (r, g, b) tuples."""
    pixbuf = Gdk.pixbuf_get_from_window(Gdk.get_default_root_window(), x, y, width, height)
    if pixbuf is None:
        sys.exit("pixels.py: the screen cannot be read")
    data = pixbuf.get_pixels()
    stride, channels = pixbuf.get_rowstride(), pixbuf.get_n_channels()
    return [
        tuple(data[row * stride + col * channels : row * stride + col * channels + 3])
        for row in range(height)
        for col in range(width)
    ]


def main(args):
    Gdk.init([])
    if len(args) == 6 and args[1] == "contrast":
        pixels = grab(*(int(a) for a in args[2:]))
        background = collections.Counter(pixels).most_common(1)[0][0]
        best = max(ratio(p, background) for p in pixels)
        print("%02x%02x%02x %.2f" % (*background, best))
    elif len(args) == 3 and args[1] == "save":
        screen = Gdk.get_default_root_window()
        Gdk.pixbuf_get_from_window(
            screen, 0, 0, screen.get_width(), screen.get_height()
        ).savev(args[2], "png", [], [])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
