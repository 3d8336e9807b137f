#!/usr/bin/env python3
"""The expected drawing of ScaleDrawerTest.cpp's scales, computed independently of the C++ code.

For every scenario (the same names, rectangles, tick tables, factors and flags as the test) it prints the calls a
recording port keeps, in the port's own text form, one line each:

  <scenario> drawLine <x1> <y1> <x2> <y2> pen 0 #FFFFFF <width with 2 decimals>
  <scenario> drawText <left> <top> <right> <bottom> brush 0 #FFFFFF <alignment> Face 10.00 "<label>"

Tick positions and the factor are single-precision values (rounded through struct), as the curve and the drawer
keep them; coordinates are computed in double precision and truncated toward zero after adding 0.5. The port
measures a text as 0.6 times the font size per character. Labels are the positions written with two decimals.
"""

import struct

FONT_SIZE = 10.0
VERTICAL = 0x2


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def trunc(x):
    return int(x)  # toward zero, as a C cast


def straight():
    """The straight curve: two ticks at level 1 and none at any other level."""
    return {1: [0.0, 1.0], 'other': 0}


def meter():
    """85, 14 and 8 ticks at levels 1 to 3 on a -60..+24 dB scale; any other level answers 2 ticks."""
    def positions(values):
        return [f32((v + 60.0) / 84.0) for v in values]
    return {
        1: positions(range(-60, 25)),
        2: positions([-60, -48, -36, -24, -12, -9, -6, -3, 0, 3, 6, 9, 12, 24]),
        3: positions([-60, -48, -36, -24, -12, 0, 12, 24]),
        'other': 2,
    }


def halves():
    return {1: [f32(i * 0.05) for i in range(21)], 2: [0.0, 0.5, 1.0], 3: [0.0, 1.0], 'other': 2}


def quarters():
    return {1: [0.0, 0.25, 0.5, 0.75, 1.0], 2: [0.0, 1.0], 3: [0.0, 1.0], 'other': 2}


# name, ticks, (left, top, right, bottom), flags, factor
SCENARIOS = [
    ("straight-horizontal", straight(), (10, 5, 210, 25), 0, 1.0),
    ("straight-vertical-reversed", straight(), (0, 10, 20, 110), VERTICAL, -1.0),
    ("meter-vertical", meter(), (10, 20, 30, 60), VERTICAL, 1.0),
    ("meter-horizontal", meter(), (0, 0, 40, 16), 0, 1.0),
    ("labels-vertical", halves(), (0, 0, 40, 100), VERTICAL, 1.0),
    ("labels-vertical-stretched", halves(), (0, 0, 40, 100), VERTICAL, 2.0),
    ("labels-vertical-reversed", halves(), (0, 0, 40, 100), VERTICAL, -1.0),
    ("labels-horizontal", halves(), (0, 0, 100, 20), 0, 1.0),
    ("labels-horizontal-reversed", halves(), (0, 0, 100, 20), 0, -1.0),
    ("emphasis", quarters(), (0, 0, 200, 10), 0, 1.0),
]


def count_ticks(ticks, level):
    return len(ticks[level]) if level in ticks else ticks['other']


def tick(ticks, level, index):
    if level in ticks:
        return ticks[level][index]
    return 0.0 if index == 0 else 1.0


def choose_level(ticks, level, span):
    while True:
        n = count_ticks(ticks, level)
        if n == 0:
            return None
        if trunc(span / n) > 6 or level >= 3:     # span is never negative here
            return level, n
        level += 1


def apply_factor(position, factor):
    p = f32(f32(position) * f32(factor))
    if factor < 0:
        p = f32(p + 1.0)
    return p


def ticks_of(name, ticks, rect, flags, factor):
    left, top, right, bottom = rect
    vertical = flags & VERTICAL
    span = (bottom - top if vertical else right - left) - 1
    chosen = choose_level(ticks, 1, span)
    if not chosen:
        return []
    lines = []

    def draw(level, n, width):
        for i in range(n):
            p = apply_factor(tick(ticks, level, i), factor)
            if vertical:
                row = trunc((1.0 - p) * (bottom - top - 1) + top + 0.5)
                if top <= row <= bottom:
                    lines.append(f'{name} drawLine {left} {row} {right} {row} pen 0 #FFFFFF {width:.2f}')
            else:
                column = trunc(p * (right - left - 1) + left + 0.5)
                if left <= column <= right:
                    lines.append(f'{name} drawLine {column} {top} {column} {bottom} pen 0 #FFFFFF {width:.2f}')

    level, n = chosen
    draw(level, n, 1.0)
    if level == 1:
        draw(2, count_ticks(ticks, 2), 2.0)
    return lines


def labels_of(name, ticks, rect, flags, factor):
    left, top, right, bottom = rect
    vertical = flags & VERTICAL
    span = (bottom - top if vertical else right - left) - 1
    chosen = choose_level(ticks, 2, span)
    if not chosen:
        return []
    level, n = chosen
    font_height = trunc(FONT_SIZE + 0.5)

    def place(j):
        raw = tick(ticks, level, j)
        text = f'{raw:.2f}'
        p = apply_factor(raw, factor)
        if vertical:
            start = trunc((1.0 - p) * (bottom - top - 1) + top - font_height * 0.5 + 0.5)
            return text, start, start + font_height
        width = round(len(text) * FONT_SIZE * 0.6)
        start = trunc(p * (right - left - 1) + left - width * 0.5 + 0.5)
        return text, start, start + width

    may_shift = abs(factor) <= 1.0
    low, high = (top, bottom) if vertical else (left, right)
    toward_start = (lambda j: j + 1) if vertical else (lambda j: j - 1)
    toward_end = (lambda j: j - 1) if vertical else (lambda j: j + 1)
    lines = []
    for j in range(n):
        text, start, end = place(j)
        if low - start > 0:
            d = low - start
            k = toward_end(j)
            if not may_shift or not 0 <= k < n or place(k)[1] < end + d:
                continue
            start, end = start + d, end + d
        elif end - high > 0:
            d = end - high
            k = toward_start(j)
            if not may_shift or not 0 <= k < n or place(k)[2] > start - d:
                continue
            start, end = start - d, end - d
        if vertical:
            lines.append(f'{name} drawText {left} {start} {right} {end} brush 0 #FFFFFF 2 Face 10.00 "{text}"')
        else:
            lines.append(f'{name} drawText {start} {top} {end} {bottom} brush 0 #FFFFFF 1 Face 10.00 "{text}"')
    return lines


def main():
    for name, ticks, rect, flags, factor in SCENARIOS:
        for line in ticks_of(name, ticks, rect, flags, factor) + labels_of(name, ticks, rect, flags, factor):
            print(line)


if __name__ == '__main__':
    main()
