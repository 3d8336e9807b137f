#!/usr/bin/env python3
"""Reference values for the colour tests, from the standard library only.

  hsv      one line per colour: red green blue (0..255), then hue (degrees), saturation and value from
           colorsys.rgb_to_hsv
  rgb      one line per HSV triple: hue (degrees), saturation, value, then red, green and blue (0..1) from
           colorsys.hsv_to_rgb
  packed   one line per colour: red green blue alpha, then the signed 32-bit integer struct.unpack('<i')
           reads from those four bytes
"""

import colorsys
import struct
import sys

COLOURS = [
    (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (0, 255, 255), (255, 0, 255),
    (255, 128, 0), (18, 52, 86), (200, 30, 120), (1, 2, 3), (250, 251, 249), (90, 200, 10),
    (0, 0, 0), (128, 128, 128), (255, 255, 255),
]

HSV = [
    (0, 1, 1), (30, 0.5, 0.8), (60, 1, 1), (119.5, 0.25, 0.5), (180, 1, 0.3), (240, 0.9, 0.9),
    (300, 0.1, 1), (359, 1, 1), (360, 1, 1), (200, 0, 0.4),
]

PACKED = [
    (0, 0, 0, 255), (255, 255, 255, 255), (1, 2, 3, 4), (255, 0, 0, 0), (0, 0, 0, 128), (18, 52, 86, 120),
    (255, 255, 255, 127),
]


def main(mode):
    if mode == "hsv":
        for r, g, b in COLOURS:
            h, s, v = colorsys.rgb_to_hsv(r / 255, g / 255, b / 255)
            print(r, g, b, repr(h * 360), repr(s), repr(v))
    elif mode == "rgb":
        for h, s, v in HSV:
            r, g, b = colorsys.hsv_to_rgb(h / 360, s, v)
            print(repr(float(h)), repr(float(s)), repr(float(v)), repr(r), repr(g), repr(b))
    elif mode == "packed":
        for colour in PACKED:
            print(*colour, struct.unpack("<i", bytes(colour))[0])
    else:
        sys.exit("usage: color_reference.py hsv|rgb|packed")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "")
