#!/usr/bin/env python3
"""The expected control positions of parameters, for ParameterPositionTest.cpp.

Computes, with the standard library only, what setParameterPosition and getParameterPosition give for a
float parameter, rounding to single precision (through struct) wherever the parameter or the mapping keeps
a float. Every number is printed in the exact hexadecimal form of float.hex. Lines:

  map <state bits> <curve> <k> <normalised value set from position k/64> <position read back>
      a float parameter 0..1 (its normalised value is its value), for every combination of the centred (8) and
      reversed (16) bits and every curve, at the positions 0..1 in steps of 1/64
  trip <curve> <k> <value> <position read back>
      a float parameter -60..6 set from position k/64 through the curve
  step <up|down> <n> <value> <position>
      a float parameter 0..100 with precision 100 and the concave curve after n steps up from 0, then down
  changes <count>
      how many times those steps changed its value (each change reaches the controller)
"""

import math
import struct


def f32(x):
    """x rounded to single precision, saturated at the float range."""
    largest = struct.unpack('<f', b'\xff\xff\x7f\x7f')[0]
    if x > largest:
        return largest
    if x < -largest:
        return -largest
    return struct.unpack('<f', struct.pack('<f', x))[0]


def clamp_unit(x):
    if math.isnan(x) or x < 0.0:
        return 0.0
    return 1.0 if x > 1.0 else x


CURVES = {
    'none': None,
    'concave': (lambda x: x * x, lambda y: math.pow(y, 0.5)),
    'convex': (lambda x: 1.0 - (1.0 - x) * (1.0 - x), lambda y: 1.0 - math.pow(1.0 - y, 0.5)),
    'straight': (lambda x: x, lambda y: y),
}

CENTERED = 0x8
REVERSED = 0x10


class FloatParam:
    def __init__(self, minimum, maximum, bits=0, curve=None, precision=100):
        self.minimum, self.maximum = float(minimum), float(maximum)
        self.value = self.minimum
        self.bits, self.curve, self.precision = bits, curve, precision
        self.changes = 0

    def make_valid(self, v):
        v = f32(v)
        if v > self.maximum:
            v = self.maximum
        if v < self.minimum:
            v = self.minimum
        return v

    def get_normalized(self):
        span = self.maximum - self.minimum
        if span == 0.0:
            return 0.0
        return f32((f32(self.value) - self.minimum) / span)

    def set_normalized(self, n):
        value = self.make_valid(float(n) * (self.maximum - self.minimum) + self.minimum)
        if value != self.value:
            self.changes += 1
        self.value = value


def set_position(p, x):
    x = clamp_unit(x)
    if p.bits & CENTERED:
        c = 2.0 * x - 1.0
        m = abs(c)
        if p.curve:
            m = p.curve[0](m)
        s = 1.0 if c >= 0.0 else -1.0
        if p.bits & REVERSED:
            s = -s
        n = f32(m * s * 0.5 + 0.5)
    else:
        if p.bits & REVERSED:
            x = 1.0 - x
        if p.curve:
            x = p.curve[0](x)
        n = f32(x)
    p.set_normalized(n)


def get_position(p):
    v = clamp_unit(p.get_normalized())
    if p.bits & CENTERED:
        d = (v - 0.5) * 2.0
        m = abs(d)
        if p.curve:
            m = p.curve[1](m)
        h = -m if d < 0.0 else m
        if p.bits & REVERSED:
            h = -h
        position = h * 0.5 + 0.5
    else:
        c = p.curve[1](v) if p.curve else v
        position = 1.0 - c if p.bits & REVERSED else c
    return clamp_unit(position)


def step(p, direction):
    start = get_position(p)
    if (direction > 0 and start >= 1.0) or (direction < 0 and start <= 0.0):
        return
    one = f32(1.0 / f32(p.precision))
    for i in (1, 2):
        moved = f32(f32(float(direction) * one) * float(i))
        set_position(p, clamp_unit(moved + start))
        if get_position(p) != start:
            return


def main():
    for bits in (0, CENTERED, REVERSED, CENTERED | REVERSED):
        for name, curve in CURVES.items():
            for k in range(65):
                p = FloatParam(0.0, 1.0, bits, curve)
                set_position(p, k / 64.0)
                print('map', bits, name, k, p.value.hex(), get_position(p).hex())

    for name, curve in CURVES.items():
        for k in range(65):
            p = FloatParam(-60.0, 6.0, 0, curve)
            set_position(p, k / 64.0)
            print('trip', name, k, p.value.hex(), get_position(p).hex())

    p = FloatParam(0.0, 100.0, 0, CURVES['concave'], 100)
    for direction, label in ((1, 'up'), (-1, 'down')):
        for n in range(1, 106):
            step(p, direction)
            print('step', label, n, p.value.hex(), get_position(p).hex())
    print('changes', p.changes)


if __name__ == '__main__':
    main()
