#!/usr/bin/env python3
"""An independent model of the mixer numerics: EQ biquads, value formatters, frequency tables, the fader curve,
the meter scale and the device meter's ballistics. It sends requests to the program's tool (mixer_numerics,
the first argument), one per line, and checks every answer against its own computation.

Single precision is modelled by rounding each step through struct.pack('<f'). Texts follow printf where a
format is fixed and the text library's decimal rounding (value x 10^n in double, +-0.5, truncated) where a
number of decimals is. Standard library only.
"""

import cmath
import math
import random
import struct
import subprocess
import sys

FLT_MAX = struct.unpack('<f', struct.pack('<I', 0x7f7fffff))[0]


_FLOAT = struct.Struct('<f')


def f32(x):
    """x rounded to single precision (infinite beyond its range). The model's hottest line: millions of calls."""
    if x != x:
        return x
    try:
        return _FLOAT.unpack(_FLOAT.pack(x))[0]
    except OverflowError:
        return math.copysign(math.inf, x)


def add(a, b): return f32(a + b)
def sub(a, b): return f32(a - b)
def mul(a, b): return f32(a * b)
def div(a, b): return f32(a / b)


def bits(x):
    return struct.unpack('<I', struct.pack('<f', x))[0]


def from_hex(text):
    return struct.unpack('<f', struct.pack('<I', int(text, 16)))[0]


def ulps(a, b):
    """Distance of two single-precision numbers in units in the last place."""
    def ordered(x):
        i = bits(x)
        return -(i & 0x7fffffff) if i & 0x80000000 else i
    return abs(ordered(a) - ordered(b))


def clamp01(x):
    if not x > 0:
        return 0.0
    return 1.0 if x > 1 else x


def decimals(value, n):
    """The text library's number with n decimals: half away from zero through an integer."""
    p = q = 1.0
    for _ in range(n):
        p *= 10.0
        q *= 0.1
    r = value * p
    r = r + 0.5 if r >= 0 else r - 0.5
    if -2147483649.0 < r < 2147483648.0:
        return '%.*f' % (n, int(r) * q)
    if -9223372036854775808.0 < r < 9223372036854775808.0:
        return '%.*f' % (n, float(int(r)) * q)
    return '%.*f' % (n, value)


# ---------------------------------------------------------------------------------------------- EQ biquads

def biquad(kind, gain, freq, q, rate):
    w0 = f32(2.0 * math.pi * freq / rate)
    s = f32(math.sin(w0))
    c = f32(math.cos(w0))
    alpha = div(s, mul(2.0, q))
    A = f32(math.pow(10.0, div(gain, 40.0)))
    beta = mul(f32(math.sqrt(A) / q), s)
    ap, am = add(A, 1.0), sub(A, 1.0)
    if kind == 0:
        co = [add(add(ap, mul(am, c)), beta), mul(-2.0, add(am, mul(ap, c))), sub(add(ap, mul(am, c)), beta),
              mul(A, add(sub(ap, mul(am, c)), beta)), mul(mul(2.0, A), sub(am, mul(ap, c))),
              mul(A, sub(sub(ap, mul(am, c)), beta))]
    elif kind == 1:
        co = [add(sub(ap, mul(am, c)), beta), mul(2.0, sub(am, mul(ap, c))), sub(sub(ap, mul(am, c)), beta),
              mul(A, add(add(ap, mul(am, c)), beta)), mul(mul(-2.0, A), add(am, mul(ap, c))),
              mul(A, sub(add(ap, mul(am, c)), beta))]
    elif kind in (3, 4, 5, 6):
        a = [add(1.0, alpha), mul(-2.0, c), sub(1.0, alpha)]
        if kind == 3:
            b = [div(sub(1.0, c), 2.0), sub(1.0, c), div(sub(1.0, c), 2.0)]
        elif kind == 4:
            b = [div(add(1.0, c), 2.0), -add(1.0, c), div(add(1.0, c), 2.0)]
        elif kind == 5:
            b = [alpha, 0.0, -alpha]
        else:
            b = [1.0, mul(-2.0, c), 1.0]
        co = a + b
    else:
        co = [add(1.0, div(alpha, A)), mul(-2.0, c), sub(1.0, div(alpha, A)),
              add(1.0, mul(alpha, A)), mul(-2.0, c), sub(1.0, mul(alpha, A))]
    x = co[3] if co[3] != 0 else 1.0
    a0, a1, a2, _, b1, b2 = co
    return [div(a0, x), div(a1, x), div(a2, x), 1.0, div(b1, x), div(b2, x)]


def magnitude_db(co, freq, rate):
    a0, a1, a2, b0, b1, b2 = co
    z1 = cmath.exp(-1j * 2 * math.pi * freq / rate)
    h = (b0 + b1 * z1 + b2 * z1 * z1) / (a0 + a1 * z1 + a2 * z1 * z1)
    return 20 * math.log10(abs(h))


# ---------------------------------------------------------------------------------------------- tables

def float_table(low, high):
    r = f32(math.exp(math.log(high / low) / 255))
    table = [f32(low)]
    for _ in range(255):
        table.append(mul(table[-1], r))
    table[255] = f32(high)
    return table


def double_table(low, high):
    r = math.exp(math.log(high / low) / 255)
    table = [float(low)]
    for _ in range(255):
        table.append(table[-1] * r)
    table[255] = float(high)
    return table


HPF14 = float_table(14, 1400)
HPF18 = float_table(18, 1600)
EQ_TABLES = [double_table(36, 465), double_table(90, 1200), double_table(260, 3500), double_table(380, 5000),
             double_table(1400, 18000)]
EQ_COLUMNS = {4: [0, 1, 3, 4], 3: [0, None, 2, 4]}


def hpf_entry(table, v):
    place = mul(255.0, v)
    if not -1.0 < place < 256.0:
        return 0.0
    return table[int(place)]


def eq_frequency(table, v):
    place = mul(255.0, v)
    if table is None or math.isnan(place) or not -0.5 <= place <= 255.5:
        return 0.0
    index = round(place)        # ties to even
    return table[index] if 0 <= index <= 255 else 0.0


# ---------------------------------------------------------------------------------------------- formatters

def root(v, k):
    """v^(1/k) as exp(ln v / k) in double, k single precision."""
    if v == 0:
        return 0.0
    return math.exp(math.log(v) / f32(k))


def fader_gain(x):
    v = f32(x)
    if not v >= 0.0157:
        return '-oo'
    if v >= 0.48:
        db = sub(mul(div(sub(v, f32(0.48)), f32(0.52)), 20.0), 10.0)
    elif v >= 0.13:
        db = sub(mul(div(sub(v, f32(0.13)), f32(0.35)), 30.0), 40.0)
    elif v >= 0.03:
        db = sub(mul(div(sub(v, f32(0.03)), f32(0.099999994)), 20.0), 60.0)
    else:
        db = sub(mul(div(v, f32(0.03)), 30.0), 90.0)
    return '%.1f' % db


def gain(x):
    v = f32(x)
    if not v >= f32(6.31684e-8):
        return '-oo'
    t = mul(mul(20.0, f32(math.log10(v))), 10.0)
    tenths = int(sub(t, 0.5) if t < 0 else add(t, 0.5))
    g = mul(float(tenths), f32(0.1))
    if g == 0:
        return '0dB'
    return ('+%.1f' if g > 0 else '%.1f') % g


def stereo_pan(x):
    v = f32(x)
    if v == 0.5:
        return '<C>'
    if v <= 0:
        return '<L>'
    if v < 0.5:
        return 'L%d' % int(add(mul(mul(sub(sub(1.0, v), 0.5), 2.0), 100.0), 0.5))
    if v < 1:
        return 'R%d' % int(add(mul(mul(sub(v, 0.5), 2.0), 100.0), 0.5))
    return '<R>'


def sample_rate(rate):
    return '%.1f kHz' % div(f32(rate), 1000.0)


def hpf(x):
    v = f32(x)
    if v < 0.094:
        return 'off'
    return decimals(min(hpf_entry(HPF14, v), 1000.0), 1) + ' Hz'


def hpf16m(x):
    f = hpf_entry(HPF18, f32(x))
    if f != 0:
        f = min(max(f, 18.0), 1300.0)
    return decimals(f, 1) + ' Hz'


def eq_freq(column, bands, x):
    if column < 0 or column > 3:
        return None
    index = EQ_COLUMNS[3 if bands == 3 else 4][column]
    f = eq_frequency(None if index is None else EQ_TABLES[index], f32(x))
    if f < 1000:
        return decimals(f, 0) + ' Hz'
    return decimals(f / 1000, 2) + ' KHz'


def eq_q(x):
    q = f32(3.9 * root(f32(x), 0.33744177) + 0.1)
    return decimals(q, 2 if q < 0.6 else 1)


def comp_ratio(x):
    v = f32(x)
    if v > 0.909:
        return 'LIM'
    r = f32(5 * root(v, 0.43067655) + 1)
    if v > f32(0.75):
        r = add(r, mul(sub(v, f32(0.75)), 75.0))
    return decimals(min(r, 14.0), 2)


def gate_key_filter(x):
    v = f32(x)
    if v < 0.074:
        return 'OFF'
    f = f32(15940 * root((v - 0.074) / 0.926, 0.246702) + 40)
    if f >= 1000:
        return decimals(div(f, 1000.0), 1) + ' KHz'
    return decimals(f, 1) + ' Hz'


def gate_range(x):
    v = f32(x)
    if v > 0.7:
        r = sub(mul(div(sub(v, f32(0.7)), f32(0.3)), 8.0), 8.0)
    elif v > f32(0.5):
        r = sub(mul(div(sub(v, f32(0.5)), f32(0.2)), 12.0), 21.0)
    else:
        r = sub(mul(126.0, v), 84.0)
    return decimals(r, 1) + ' dB'


def gate_attack(x):
    v = f32(x)
    if v > f32(0.5):
        a = f32(495 * root((v - 0.5) * 2, 0.34142312) + 5)
    elif v > 0.075:
        a = f32(4.9 * root((v - 0.075) / 0.425, 0.34313908) + 0.1)
    else:
        a = add(mul(div(v, f32(0.075)), f32(0.08)), f32(0.02))
    return decimals(a, 2 if a < 0.1 else 1) + ' ms'


def linear(factor, offset, n, unit):
    return lambda x: decimals(sub(mul(factor, f32(x)), offset), n) + unit


def curved(scale, k, offset, n, unit):
    return lambda x: decimals(f32(scale * root(f32(x), k) + offset), n) + unit


def level_hold(x):
    v = f32(x)
    return decimals(v, 2 if v > -10 else 1 if v > -100 else 0)


FORMATTERS = {
    'FaderGain': fader_gain,
    'Gain': gain,
    'StereoPan': stereo_pan,
    'EQGain': linear(30.0, 15.0, 1, ' dB'),
    'HPF': hpf,
    'HPF16M': hpf16m,
    'EQQ': eq_q,
    'CompThresh': linear(56.0, 56.0, 1, ' dB'),
    'CompRatio': comp_ratio,
    'CompAttack': curved(149.8, 0.34252846, 0.2, 1, ' ms'),
    'CompRelease16': curved(960, 0.3868528, 40, 0, ' ms'),
    'CompRelease24': curved(897.5, 0.45786303, 2.5, 0, ' ms'),
    'CompGain': lambda x: decimals(mul(28.0, f32(x)), 1) + ' dB',
    'LimThresh': lambda x: decimals(max(sub(mul(29.0, f32(x)), 29.0), -28.0), 1) + ' dB',
    'GateKeyFltr': gate_key_filter,
    'GateThresh': linear(84.0, 84.0, 1, ' dB'),
    'GateRange': gate_range,
    'GateAttack': gate_attack,
    'GateRelease': lambda x: decimals(min(f32(2.15 * root(f32(x), 0.57943296) + 0.05), 2.0), 2) + ' s',
    'LevelHold': level_hold,
}

# The Parts' own examples, checked against the model before the model checks the program.
EXAMPLES = [
    ('FaderGain', 1, '10.0'), ('FaderGain', 0.48, '-10.0'), ('FaderGain', 0.13, '-40.0'),
    ('FaderGain', 0.03, '-60.0'), ('FaderGain', 0.02, '-70.0'), ('FaderGain', 0.015, '-oo'),
    ('Gain', 1.0, '0dB'), ('Gain', 0.5, '-6.0'), ('Gain', 2.0, '+6.0'), ('Gain', 0, '-oo'), ('Gain', 0.9999, '0dB'),
    ('StereoPan', 0.5, '<C>'), ('StereoPan', 0, '<L>'), ('StereoPan', -1, '<L>'), ('StereoPan', 1, '<R>'),
    ('StereoPan', 0.499, 'L0'), ('StereoPan', 0.25, 'L50'), ('StereoPan', 0.75, 'R50'),
    ('StereoPan', 1e-6, 'L100'),
    ('HPF', 0.094, 'off'), ('HPF', 0.1, '22.0 Hz'), ('HPF', 1, '1000.0 Hz'),
    ('HPF16M', 0, '18.0 Hz'), ('HPF16M', 1, '1300.0 Hz'), ('HPF16M', 0.5, '168.2 Hz'),
    ('EQGain', 0, '-15.0 dB'), ('EQGain', 0.5, '0.0 dB'), ('EQGain', 1, '15.0 dB'),
    ('EQQ', 0, '0.10'), ('EQQ', 1, '4.0'),
    ('CompRatio', 0, '1.00'), ('CompRatio', 0.5, '2.00'), ('CompRatio', 0.91, 'LIM'), ('CompRatio', 0.909, '14.00'),
    ('CompAttack', 0.5, '20.0 ms'), ('CompRelease16', 0.5, '200 ms'), ('CompRelease16', 1, '1000 ms'),
    ('CompRelease24', 0.5, '200 ms'),
    ('GateKeyFltr', 0.07, 'OFF'), ('GateKeyFltr', 1, '16.0 KHz'),
    ('GateRange', 0.5, '-21.0 dB'), ('GateRange', 0.7, '-9.0 dB'), ('GateRange', 1, '0.0 dB'),
    ('GateAttack', 0, '0.02 ms'), ('GateAttack', 0.5, '5.0 ms'), ('GateAttack', 1, '500.0 ms'),
    ('GateAttack', 0.75, '70.0 ms'), ('GateRelease', 1, '2.00 s'), ('GateRelease', 0, '0.05 s'),
    ('GateRelease', 0.5, '0.70 s'), ('LimThresh', 0, '-28.0 dB'), ('LimThresh', 1, '0.0 dB'),
    ('LevelHold', -9.99, '-9.99'), ('LevelHold', -10, '-10.0'), ('LevelHold', -100, '-100'),
]


# ---------------------------------------------------------------------------------------------- fader curve

SCALE = 1.0 / f32(3.1622)


def fader_law(percent):
    d = 100.0 - percent
    if d <= 0:
        return 10.0
    if d < 48:
        return 10.0 - d * 0.4166666666666667
    if d < 84:
        return -10.0 - (d - 48) * 0.8333333333333334
    if d < 96:
        return -40.0 - (d - 84) * 1.6666666666666667
    if d < 100:
        return -60.0 - (d - 96) * 35.0
    return -144.0


def fader_inverse(x):
    if x >= 10:
        d = 0.0
    elif x > -10:
        d = (x - 10) * -2.4
    elif x > -40:
        d = (x + 10) * -1.2 + 48
    elif x > -60:
        d = (x + 40) * -0.6 + 84
    elif x > -144:
        d = (x + 60) * -0.02857142857142857 + 96
    else:
        d = 100.0
    return 100.0 - d


def fader_to_normalized(x):
    db = fader_law(100 * x)
    return 0.0 if db < -144 else math.pow(10.0, db * 0.05) * SCALE


def fader_to_position(v):
    y = v * f32(3.1622)
    db = -144.0 if y < 6.309573444802e-8 else 20 * math.log10(y)
    return fader_inverse(db) * 0.01


def fader_add_delta(frm, to, v):
    return fader_inverse(fader_law(100 * v) + fader_law(100 * to) - fader_law(100 * frm)) * 0.01


# ---------------------------------------------------------------------------------------------- meter scale

def scale_of(mode):
    """(offset, low, high, inverse span, span) of a scale made in mode 4 and switched to the mode."""
    ranges = {0: (6.0, 66.0, 0.0), 1: (20.0, 60.0, -20.0), 2: (14.0, 60.0, -14.0), 3: (12.0, 60.0, -12.0),
              4: (10.0, 154.0, 0.0), 5: (0.0, 60.0, 0.0)}
    high, span_range, offset = ranges.get(mode, (0.0, 60.0, 0.0))
    low = sub(high, span_range)
    span = abs(sub(high, low))
    return offset, low, high, div(1.0, span), span


def to_db(scale, x):
    offset = scale[0]
    x = f32(x)
    if x < 6.31e-8:
        return sub(-144.0, offset)
    ln = f32(math.log(x))
    return sub(mul(20.0, mul(mul(ln, f32(1.442695)), f32(0.30103))), offset)


def to_amplitude(scale, d):
    e = add(f32(d), scale[0])
    if e < -144:
        return 0.0
    t = mul(mul(e, f32(0.05)), f32(3.321928))
    i = int(t)
    f = sub(t, float(i))
    return mul(add(add(mul(mul(f32(0.344), f), f), mul(f32(0.656), f)), 1.0), f32(2.0 ** i))


def db_place(scale, db):
    return clamp01(mul(sub(db, scale[1]), scale[3]))


def curve_to_value(scale, p):
    return to_amplitude(scale, add(mul(clamp01(f32(p)), scale[4]), scale[1]))


TICK_TABLES = {1: [float(v) for v in range(-60, 25)],
               2: [-60, -48, -36, -24, -12, -9, -6, -3, 0, 3, 6, 9, 12, 24],
               3: [-60, -48, -36, -24, -12, 0, 12, 24]}


def count_ticks(scale, level):
    table = TICK_TABLES.get(level)
    if table is None:
        return 2
    inside = 0
    for v in table:
        place = db_place(scale, v)
        if place <= 0:
            continue
        if place >= 1:
            break
        inside += 1
    return inside + 2


def tick(scale, level, index):
    table = TICK_TABLES.get(level)
    if table is None or index == 0:
        return 0.0
    if index == count_ticks(scale, level):
        return 1.0
    counter = 1
    for v in table:
        place = db_place(scale, v)
        if place <= 0:
            continue
        if place >= 1 or counter == index:
            return place
        counter += 1
    return db_place(scale, table[-1])


def level_meter(mode, x):
    scale = scale_of(mode)
    v = clamp01(f32(x))
    d = add(mul(v, scale[4]), scale[1])
    return '%d' % int(sub(d, 0.5) if d < 0 else add(d, 0.5))


# ---------------------------------------------------------------------------------------------- meter bytes

def meter_table():
    """The remote meter byte table: positions on the -60..0 dB scale of the levels i / 511."""
    five = scale_of(5)
    return [clamp01(mul(sub(to_db(five, div(float(i), 511.0)), five[1]), five[3])) for i in range(512)]


def meter_byte(table, x):
    x = f32(x)
    if x != x:
        return 0
    scaled = mul(x, 511.0)
    scaled = 0.0 if not scaled > 0 else min(scaled, 511.0)
    return int(mul(table[int(scaled)], 255.0))


# ---------------------------------------------------------------------------------------------- device meter

FALLS = [f32(0.008), f32(0.015), f32(0.05)]
METER_SCALE = scale_of(5)


def pixel(product):
    if not product > -1000000.0:
        return -1000000
    if product > 1000000.0:
        return 1000000
    return int(product)


def run_meter(channels, reverse, decay, post, gain_value, height, levels):
    """Per tick: (shown, hold, bar pixel, hold pixel) of each channel and the invalidations so far."""
    index = int(decay) if decay in (0, 1, 2) else 1
    fall = FALLS[index]
    start = 1.0 if reverse else 0.0
    shown = [start, start]
    hold = [start, start]
    counter = [0, 0]
    bar_px = [0, 0]
    hold_px = [0, 0]
    invalidations = 0
    ticks = []

    def scaled(x):
        y = x
        if post > 0 and gain_value >= 0:
            y = clamp01(mul(x, mul(f32(gain_value), f32(4.0 / 3.0))))
        return clamp01(div(sub(to_db(METER_SCALE, y), METER_SCALE[1]), METER_SCALE[4]))

    for first, second in levels:
        first, second = f32(first), f32(second)
        if first >= 0 and second >= 0 and not math.isinf(first) and not math.isinf(second):
            for ch, x in list(enumerate((first, second)))[:channels]:
                if reverse:
                    shown[ch] = x
                    if hold[ch] > x:
                        hold[ch] = x
                        counter[ch] = 30
                    elif counter[ch] >= 0:
                        counter[ch] -= 1
                    else:
                        hold[ch] = add(hold[ch], f32(0.02))
                else:
                    v = scaled(x)
                    fallen = sub(shown[ch], fall)
                    shown[ch] = v if v > fallen else fallen
                    if shown[ch] > hold[ch]:
                        hold[ch] = v
                        counter[ch] = 20
                    elif counter[ch] >= 0:
                        counter[ch] -= 1
                    else:
                        hold[ch] = sub(hold[ch], f32(0.02))
            changed = False
            for ch in range(channels):
                bar = height - pixel(mul(float(height), shown[ch]))
                hp = height - pixel(mul(float(height), hold[ch]))
                if bar != bar_px[ch]:
                    bar_px[ch] = bar
                    changed = True
                if hp != hold_px[ch]:
                    hold_px[ch] = hp
                    changed = True
            if changed:
                invalidations += 1
        ticks.append(([(shown[ch], hold[ch], bar_px[ch], hold_px[ch]) for ch in range(channels)], invalidations))
    return ticks


def level_script(kind, rng):
    """120 ticks of level pairs."""
    if kind == 'steady':
        return [(0.5, 0.25)] * 120
    if kind == 'peak':
        return [(1.0, 0.8)] + [(0.0, 0.001)] * 119
    if kind == 'dip':
        return [(1.0, 1.0)] * 5 + [(0.3, 0.6)] + [(1.0, 1.0)] * 114
    if kind == 'ramp':
        return [(i / 119.0, 1 - i / 119.0) for i in range(120)]
    out = []
    for _ in range(120):
        r = rng.random()
        if r < 0.04:
            out.append((-0.5, 0.5))
        elif r < 0.06:
            out.append((1e39, 0.1))
        elif r < 0.08:
            out.append((0.2, 1e30))
        elif r < 0.15:
            out.append((0.0, 5e-8))
        else:
            out.append((rng.random() ** 3 * 1.2, rng.random()))
    return out


# ---------------------------------------------------------------------------------------------- the checks

class Checker:
    def __init__(self, tool):
        self.tool = tool
        self.requests = []
        self.checks = []
        self.failures = []

    def ask(self, request, check):
        self.requests.append(request)
        self.checks.append(check)

    def run(self):
        done = subprocess.run([self.tool], input='\n'.join(self.requests) + '\n', capture_output=True, text=True,
                              check=False)
        if done.returncode != 0:
            self.failures.append('the tool ended with %d: %s' % (done.returncode, done.stderr))
            return
        answers = done.stdout.split('\n')
        for i, (request, check) in enumerate(zip(self.requests, self.checks)):
            answer = answers[i] if i < len(answers) else '(no answer)'
            problem = check(answer)
            if problem:
                self.failures.append('%s -> %s: %s' % (request, answer[:200], problem))

    def fail(self, message):
        self.failures.append(message)


def equal_text(expected):
    return lambda answer: None if answer == expected else 'expected %r' % expected


def near(expected, relative=0.0, absolute=0.0):
    def check(answer):
        got = float(answer)
        if abs(got - expected) <= max(absolute, relative * abs(expected)):
            return None
        return 'expected %.17g' % expected
    return check


def float_bits(expected, max_ulps):
    def check(answer):
        got = from_hex(answer)
        if ulps(got, f32(expected)) <= max_ulps:
            return None
        return 'expected %r (%08x), %d ulp off' % (expected, bits(f32(expected)), ulps(got, f32(expected)))
    return check


def check_biquads(c):
    def check_of(expected):
        def check(answer):
            got = [struct.unpack('<f', bytes.fromhex(answer[i * 8:i * 8 + 8]))[0] for i in range(6)]
            worst = max(ulps(g, e) for g, e in zip(got, expected))
            return None if worst <= 1 else 'expected %s, %d ulp off' % (
                struct.pack('<6f', *expected).hex(), worst)
        return check

    for hex_text, args in (('c538753f0e63e8bf09905f3f0000803f0e63e8bfcdc8543f', (2, 6, 1000, 1, 48000)),
                           ('665d803f0e3afebf10c97b3f0000803f053cfebfee7f7c3f', (0, -6, 100, 0.8, 48000))):
        model = biquad(*[f32(a) for a in args])
        if struct.pack('<6f', *model).hex() != hex_text:
            c.fail('the model misses the example %s: %s' % (args, struct.pack('<6f', *model).hex()))
        c.ask('biquad %d %r %r %r %r' % args, equal_text(hex_text))

    for kind in range(8):
        for g in (-15, -6, -0.5, 0, 3, 15):
            for freq in (20, 36, 100, 440, 1000, 5000, 12000, 18000):
                for q in (0.1, 0.8, 1, 2, 4):
                    for rate in (44100, 48000, 96000):
                        args = [f32(a) for a in (g, freq, q, rate)]
                        expected = biquad(kind, *args)
                        c.ask('biquad %d %r %r %r %r' % (kind, *args), check_of(expected))
                        if kind == 2 and freq >= 100:
                            db = magnitude_db(expected, freq, rate)
                            if abs(db - g) > 0.01:
                                c.fail('peak %s: |H| at its frequency is %.4f dB' % (args, db))


def check_formatters(c):
    for name, value, text in EXAMPLES:
        got = FORMATTERS[name](value)
        if got != text:
            c.fail('the model prints %s(%r) as %r, the Part says %r' % (name, value, got, text))
        c.ask('fmt %s %r' % (name, value), equal_text('ok ' + text))
    for rate, text in ((48000, '48.0 kHz'), (88200, '88.2 kHz'), (22050, '22.0 kHz'), (44100, '44.1 kHz'),
                       (96000, '96.0 kHz'), (192000, '192.0 kHz')):
        if sample_rate(rate) != text:
            c.fail('the model writes %r as %r' % (rate, sample_rate(rate)))
        c.ask('samplerate %r' % rate, equal_text(text))

    steps = [i / 4000.0 for i in range(4001)]
    wide = [i / 400.0 - 0.05 for i in range(441)] + [1.01, 1.5, 2, 100]
    for name, formatter in FORMATTERS.items():
        inputs = steps
        if name in ('FaderGain', 'Gain', 'StereoPan', 'EQGain', 'HPF', 'HPF16M', 'CompThresh', 'CompGain',
                    'LimThresh', 'GateThresh', 'GateRange'):
            inputs = steps + wide
        if name == 'Gain':
            inputs = inputs + [10.0 ** (k / 50.0) for k in range(-500, 101)]
        if name == 'LevelHold':
            inputs = [-150 + i * 0.0625 for i in range(2600)]
        for x in inputs:
            c.ask('fmt %s %r' % (name, x), equal_text('ok ' + formatter(x)))
    for column in range(-1, 5):
        for bands in (3, 4):
            for x in steps[::4] + [1.001, 1.01, 1.5, -0.001, -0.01]:
                expected = eq_freq(column, bands, x)
                c.ask('fmt EQFreq:%d:%d %r' % (column, bands, x),
                      equal_text('fail' if expected is None else 'ok ' + expected))
    for mode in range(6):
        for x in steps[::8] + [1.5, -0.5]:
            c.ask('fmt LevelMeter:%d %r' % (mode, x), equal_text('ok ' + level_meter(mode, x)))
    for rate in range(8000, 200001, 50):
        c.ask('samplerate %r' % rate, equal_text(sample_rate(rate)))


def check_tables(c):
    if abs(HPF14[127] - 138.74) > 0.01 or abs(HPF18[127] - 168.22) > 0.01:
        c.fail('the model misses the high-pass table examples: %r %r' % (HPF14[127], HPF18[127]))
    for which, table in ((14, HPF14), (18, HPF18)):
        expected = ' '.join('%08x' % bits(v) for v in table) + ' '
        c.ask('hpftable %d' % which, equal_text(expected))
    for index, table in enumerate(EQ_TABLES):
        def check(answer, table=table):
            got = [float(t) for t in answer.split()]
            if len(got) != 256:
                return 'expected 256 entries'
            worst = max(abs(g - e) / e for g, e in zip(got, table))
            return None if worst <= 1e-12 else 'relative error %g' % worst
        c.ask('eqtable %d' % index, check)


def check_fader(c):
    examples = ((1.0, 1.0000246), (0.76, 0.3162355), (0.52, 0.1000025), (0.04, 0.00031624), (0.02, 1.0000e-7),
                (0.015, 0.0), (0.0, 1.995e-8))
    for x, value in examples:
        model = fader_to_normalized(x)
        if abs(model - value) > 1e-3 * max(value, 1e-8):     # the Part's figures are rounded
            c.fail('the model puts position %r at %r, the Part says %r' % (x, model, value))
    for x in (1, 0.76, 0.52, 0.16, 0.04, 0.02):
        back = fader_to_position(fader_to_normalized(x))
        if abs(back - x) > 1e-9:
            c.fail('the model does not round-trip %r: %r' % (x, back))
        c.ask('fader p %r' % fader_to_normalized(x), near(x, absolute=1e-9))
    if abs(fader_add_delta(0.52, 0.76, 0.16) - 0.28) > 1e-9:
        c.fail('the model misses addDelta(0.52, 0.76, 0.16) = 0.28')
    c.ask('fader d 0.52 0.76 0.16', near(0.28, absolute=1e-9))

    for i in range(-20, 1221):
        x = i / 1200.0
        c.ask('fader n %r' % x, near(fader_to_normalized(x), relative=1e-12))
    values = [k / 1000.0 for k in range(0, 1101)] + [10.0 ** (k / 20.0) for k in range(-200, 1)] + [0.0, 5]
    for v in values:
        c.ask('fader p %r' % v, near(fader_to_position(v), absolute=1e-12))
    rng = random.Random(7)
    for _ in range(2000):
        frm, to, v = rng.random(), rng.random(), rng.random()
        c.ask('fader d %r %r %r' % (frm, to, v), near(fader_add_delta(frm, to, v), absolute=1e-12))


def check_meter_scale(c):
    for mode in range(-1, 7):
        scale = scale_of(mode)
        for k in range(-700, 301):
            x = 10.0 ** (k / 100.0)
            c.ask('scale %d db %r' % (mode, x), float_bits(to_db(scale, x), 2))
            c.ask('scale %d pos %r' % (mode, x), float_bits(db_place(scale, to_db(scale, x)), 2))
        for x in (0.0, 6.3e-8, 6.31e-8, 6.32e-8):
            c.ask('scale %d db %r' % (mode, x), float_bits(to_db(scale, x), 2))
        for k in range(-1600, 401):
            d = k / 10.0
            c.ask('scale %d amp %r' % (mode, d), float_bits(to_amplitude(scale, d), 1))
        for k in range(0, 1001):
            p = k / 1000.0
            c.ask('scale %d curve %r' % (mode, p), near(curve_to_value(scale, p), relative=1.2e-7))
        for level in range(0, 5):
            count = count_ticks(scale, level)
            expected = ' '.join([str(count)] + ['%08x' % bits(tick(scale, level, i)) for i in range(count + 1)])
            c.ask('ticks %d %d' % (mode, level), equal_text(expected))
    five = scale_of(5)
    if count_ticks(five, 2) != 9 or tick(five, 2, 9) != 1.0 or abs(tick(five, 2, 1) - 0.2) > 1e-6:
        c.fail('the model misses the tick examples')
    if abs(to_amplitude(scale_of(4), -3.0103) - 0.758) > 1e-3 or abs(to_amplitude(scale_of(4), -20) - 0.10306) > 1e-5:
        c.fail('the model misses the amplitude examples')


def check_meter_bytes(c):
    table = meter_table()
    c.ask('metertable', equal_text(' '.join('%08x' % bits(v) for v in table)))
    examples = {1.0: 255, 0.5: 229, 0.1: 169, 0.01: 84, 0.001: 0, 2.0: 255, -1.0: 0, 1e30: 255}
    for x, expected in examples.items():
        if meter_byte(table, x) != expected:
            c.fail('the model misses the meter byte example %r' % x)
        c.ask('meterbyte %r' % x, equal_text(str(expected)))
    for k in range(0, 1101):
        x = k / 1000.0
        c.ask('meterbyte %r' % x, equal_text(str(meter_byte(table, x))))
    c.ask('meterbyte nan', equal_text('0'))


def check_device_meter(c):
    rng = random.Random(30)
    scripts = ['steady', 'peak', 'dip', 'ramp', 'random', 'random']
    for channels in (1, 2):
        for reverse in (0, 1):
            for decay in (-1, 0, 1, 2, 3):
                for peak in (-1, 0, 1):
                    for post in (-1, 0, 1):
                        for gain_value in (-1, 0.75, 1.5):
                            for kind in scripts:
                                levels = level_script(kind, rng)
                                height = 100 if kind != 'ramp' else 37
                                expected = run_meter(channels, reverse, decay, post, gain_value, height, levels)
                                request = 'meter %d %d %r %r %r %r %d %s' % (
                                    channels, reverse, decay, peak, post, gain_value, height,
                                    ' '.join('%r %r' % pair for pair in levels))
                                c.ask(request, meter_check(expected))


def meter_check(expected):
    def check(answer):
        ticks = [t for t in answer.split(';') if t]
        if len(ticks) != len(expected):
            return 'expected %d ticks, got %d' % (len(expected), len(ticks))
        for n, (text, (chans, invalidations)) in enumerate(zip(ticks, expected)):
            fields = text.split()
            for ch, (shown, hold, bar, hp) in enumerate(chans):
                s, h, b, p = fields[ch * 4:ch * 4 + 4]
                if abs(from_hex(s) - shown) > 1e-6 or abs(from_hex(h) - hold) > 1e-6:
                    if not (math.isinf(shown) and from_hex(s) == shown):
                        return 'tick %d channel %d: shown %r hold %r expected' % (n, ch, shown, hold)
                if int(b) != bar or int(p) != hp:
                    return 'tick %d channel %d: pixels %d %d expected' % (n, ch, bar, hp)
            if int(fields[-1]) != invalidations:
                return 'tick %d: %d invalidations expected' % (n, invalidations)
        return None
    return check


# ---------------------------------------------------------------------------------------------- EQ and dynamics drawing
# The displays draw with one colour per pen or brush (the tool's palette), so each recorded call names its pen.

GRID, BOLD_GRID, CURVE, SHADE, POINT_PEN = '#010000', '#020000', '#030000', '#040000', '#050000'
SHADE_BRUSH, DROP, DIAGONAL, THRESHOLD_BALL, RATIO_BALL = '#060000', '#070000', '#080000', '#090000', '#0A0000'

EQ_NAMES = {'on': ['eqlOn', 'eqlmOn', 'eqhmdOn', 'eqhOn'], 'gain': ['eqlg', 'eqlmg', 'eqhmg', 'eqhg'],
            'freq': ['eqlf', 'eqlmf', 'eqhmf', 'eqhhf'], 'q': ['eqlQ', 'eqlmQ', 'eqhmQ', 'eqhQ'],
            'hq': [None, 'eqlmhq', 'eqhmhq', None], 'shelf': ['eqls', None, None, 'eqhs']}
LN_1000_F = f32(math.log(1000.0))


def point_colour(band, on):
    return '#%02X0000%02X' % (20 + band, 200 if on else 76)


def eq_column(band, bands):
    return 0 if band == 0 else min(band + (1 if bands == 3 else 0), 3)


def eq_value(values, row, band, bands, missing):
    name = EQ_NAMES[row][eq_column(band, bands)]
    return values[name] if name in values else missing


def eq_band(values, band, bands, rate):
    """The band's biquad from the parameter values by the display's getters."""
    gain = f32(eq_value(values, 'gain', band, bands, 0.5) * 30.0 - 15.0)
    table_index = EQ_COLUMNS[3 if bands == 3 else 4][eq_column(band, bands)]
    table = None if table_index is None else EQ_TABLES[table_index]
    freq = eq_frequency(table, f32(eq_value(values, 'freq', band, bands, -1.0)))
    freq = f32(freq if freq > 0 else 1000.0)
    if band in (1, 2):
        q = 2.0 if eq_value(values, 'hq', band, bands, 0.0) > 0 else 1.0
    else:
        q = 0.8
    shelf = eq_value(values, 'shelf', band, bands, 0.0) > 0
    kind = 0 if band == 0 and shelf else 1 if band == bands - 1 and shelf else 2
    return biquad(kind, gain, freq, f32(q), f32(rate))


def eq_position(values, band, bands):
    table = EQ_TABLES[EQ_COLUMNS[3 if bands == 3 else 4][eq_column(band, bands)]]
    lo = math.log(table[0] / 20) / LN_1000_F
    hi = math.log(table[255] / 20) / LN_1000_F
    return lo + (hi - lo) * eq_value(values, 'freq', band, bands, 0.5)


def eq_response(co, w, h, rate):
    """A band's pixel row: the magnitude in dB by cmath over the geometric column ladder, 0 from Fs/2 on."""
    n = w - 2
    r = math.exp(math.log(1000.0) / n)
    row, gain = [0] * 1026, 0.0
    a0, a1, a2, b0, b1, b2 = co
    for i in range(min(n, 1026)):
        f = 20.0 * r ** i
        if f >= rate / 2:
            break
        z1 = cmath.exp(-2j * math.pi * f / rate)
        num, den = abs(b0 + b1 * z1 + b2 * z1 * z1), abs(a0 + a1 * z1 + a2 * z1 * z1)
        if num != 0 and den != 0:
            gain = 20 * math.log10(num / den)
        row[i] = int((gain - 0.0005) * (h - 2) / 40)
    return row


def eq_drawing(big, bands, w, h, rate, drop, values):
    """The calls an EQ display of w x h draws after a refresh: (kind, coordinates, colour, tolerance in px)."""
    mid = (h - 2) // 2
    lit = values.get('eqOn', 1.0) != 0
    calls = [('drawLine', (1, mid + 1, w - 2, mid + 1), CURVE, 0)]
    if big:
        step = mid // int(20.0 / 6)
        y = mid + step
        while True:
            calls.append(('drawLine', (1, y, w - 2, y), GRID, 0))
            if y >= h - 7:
                break
            y += step
        y = mid - step
        while True:
            calls.append(('drawLine', (1, y, w - 2, y), GRID, 0))
            if y <= 5:
                break
            y -= step
        f = 20
        while f <= 20000:
            x = (math.log2(f // 10) - 1) * (w - 2) / math.log2(1000)
            if 6 < x < w - 6:
                pen = BOLD_GRID if f in (100, 1000, 10000) else GRID
                calls.append(('drawLine', (int(x), h - 2, int(x), 1), pen, 0))
            f += 10 if f < 100 else 100 if f < 1000 else 1000 if f < 10000 else 10000
    curve = [0] * 1026
    on = [eq_value(values, 'on', b, bands, 0.0) > 0 for b in range(bands)]
    for band in range(bands):
        if on[band]:
            row = eq_response(eq_band(values, band, bands, rate), w, h, rate)
            curve = [c + v for c, v in zip(curve, row)]
    curve = [-c for c in curve]
    last = min(w - 3, 1025)
    if w > 3:
        for x in range(1, last + 1):
            calls.append(('drawLine', (x, curve[x - 1] + mid + 2, x + 1, curve[x] + mid + 2), CURVE, 1))
    if lit:
        for x in range(1, last + 1):
            calls.append(('drawLine', (x, curve[x - 1] + mid + 1, x, mid + 1), SHADE, 1))
    if big:
        for band in range(bands):
            cx = int((w - 2) * eq_position(values, band, bands)) + 1
            g = eq_value(values, 'gain', band, bands, 0.5)
            cy = int((h - 2) * (1 - ((g - 0.5) * 0.75 + 0.5))) + 1
            calls.append(('drawEllipse', (cx - 4, cy - 4, cx + 4, cy + 4), POINT_PEN, 1))
            if lit:
                calls.append(('fillEllipse', (cx - 3, cy - 3, cx + 3, cy + 3), point_colour(band, on[band]), 1))
    if drop:
        calls.append(('fillRect', (0, 0, w, h), DROP, 0))
    return calls


def dyn_drawing(gate, w, h, drop, values):
    """The calls a gate or compressor display draws, as eq_drawing."""
    on = values.get('gOn' if gate else 'cOn')
    lit = on is None or on != 0
    t = values.get('gthresh' if gate else 'cthresh', 0.0)
    r = 0.0 if gate else values.get('cratio', 0.0)
    soft = 0.0 if gate else values.get('csoft', 0.0)
    shows = w > 80
    calls = []
    if shows:
        cells = (84.0 if gate else 56.0) / 12
        k = 1
        while (w - 2) - k * (w - 2) / cells > 0:
            x = int((w - 2) - k * (w - 2) / cells)
            calls.append(('drawLine', (x, h - 2, x, 1), GRID, 0))
            k += 1
        k = 0
        while (k - 1) * (h - 2) / cells < h - 2:
            y = int((k - 1) * (h - 2) / cells)
            calls.append(('drawLine', (1, y, w - 2, y), GRID, 0))
            k += 1
    calls.append(('drawLine', (1, h - 1, w - 1, 1), DIAGONAL, 0))
    if gate:
        x, y = int(w * t), h - int(h * t)
        corners = [(x, h), (x, y), (w, 0), (w, h)]
    else:
        xt, yt = w * t, h - h * t
        ye = r * yt
        if soft == 0:
            corners = [(0, h), (xt, yt)]
        else:
            k1 = (0.85 * xt, h - 0.85 * t * h)
            k2 = (xt + 0.15 * (w - xt), yt - 0.15 * (yt - ye))
            knee = ((((k2[0] - k1[0]) / 2 + k1[0]) + xt) / 2, (((k1[1] - k2[1]) / 2 + k2[1]) + yt) / 2)
            corners = [(0, h), k1, knee, k2]
        corners = [(int(a), int(b)) for a, b in corners] + [(w, int(ye)), (w, h)]
    path = tuple(v for i in range(len(corners) - 1) for v in corners[i] + corners[i + 1])
    calls.append(('drawPath', path, CURVE, 1))
    if lit:
        calls.append(('fillPath', path, SHADE_BRUSH, 1))
    if shows:
        yt = h - h * t
        centres = [(int(t * w), int(yt))] + ([] if gate else [(int(w - 2), int(r * yt))])
        for i, (cx, cy) in enumerate(centres):
            calls.append(('drawEllipse', (cx - 4, cy - 4, cx + 4, cy + 4), POINT_PEN, 1))
            if lit:
                calls.append(('fillEllipse', (cx - 3, cy - 3, cx + 3, cy + 3),
                              THRESHOLD_BALL if i == 0 else RATIO_BALL, 1))
    if drop:
        calls.append(('fillRect', (1, 1, w - 1, h - 1), DROP, 0))
    return calls


def parse_call(text):
    words = text.split()
    kind = words[0]
    if kind in ('drawPath', 'fillPath'):
        n = int(words[1])
        return kind, tuple(int(v) for v in words[2:2 + 4 * n]), words[2 + 4 * n + 3]
    if kind in ('drawLine', 'drawEllipse', 'fillEllipse', 'fillRect'):
        return kind, tuple(int(v) for v in words[1:5]), words[7]
    return kind, (), ''


def drawing_check(expected):
    def check(answer):
        got = [parse_call(call) for call in answer.split('|') if call]
        if len(got) != len(expected):
            return '%d calls, the model draws %d' % (len(got), len(expected))
        for n, ((kind, coords, colour), (want_kind, want, want_colour, tolerance)) in enumerate(zip(got, expected)):
            if kind != want_kind or colour != want_colour or len(coords) != len(want) or any(
                    abs(a - b) > tolerance for a, b in zip(coords, want)):
                return 'call %d is %s %s %s, the model draws %s %s %s (+-%d)' % (
                    n, kind, coords, colour, want_kind, want, want_colour, tolerance)
        return None
    return check


def check_eq_drawing(c):
    # Low shelf boost, high-mid cut with high Q, high shelf cut, the low-mid band off: every branch of the getters.
    settings = {'eqOn': 1, 'eqlOn': 1, 'eqlmOn': 0, 'eqhmdOn': 1, 'eqhOn': 1, 'eqlg': 0.9, 'eqlmg': 0.2,
                'eqhmg': 0.15, 'eqhg': 0.3, 'eqlf': 0.4, 'eqlmf': 0.6, 'eqhmf': 0.55, 'eqhhf': 0.7, 'eqlQ': 0.5,
                'eqlmQ': 0.5, 'eqhmQ': 0.5, 'eqhQ': 0.5, 'eqlmhq': 0, 'eqhmhq': 1, 'eqls': 1, 'eqhs': 1}
    variants = [
        ('big', 4, 202, 82, 48000, 0, {}),
        ('big', 4, 1028, 120, 48000, 0, {}),
        ('big', 4, 1028, 120, 44100, 1, {}),
        ('big', 3, 202, 82, 96000, 0, {}),
        ('big', 3, 1028, 120, 48000, 0, {'eqlmhq': 1, 'eqhs': 0}),
        ('big', 4, 202, 82, 48000, 0, {'eqOn': 0}),                 # dim: no shade, hollow points
        ('big', 4, 1028, 120, 22050, 0, {'eqhg': 1, 'eqhs': 0}),    # the top columns above Fs/2 show 0 dB
        ('small', 4, 202, 82, 48000, 0, {}),
        ('small', 4, 60, 40, 48000, 1, {'eqlmOn': 1, 'eqlmg': 1}),
    ]
    for kind, bands, w, h, rate, drop, changes in variants:
        values = dict(settings, **changes)
        values = {name: f32(v) for name, v in values.items()}
        expected = eq_drawing(kind == 'big', bands, w, h, rate, drop, values)
        bold = [e[1][0] for e in expected if e[2] == BOLD_GRID]
        if kind == 'big' and len(bold) != 3:
            c.fail('the model draws %d bold grid lines at %dx%d' % (len(bold), w, h))
        c.ask('eqdraw %s %d %d %d %r %d %s' % (kind, bands, w, h, rate, drop,
                                               ' '.join('%s=%r' % item for item in sorted(values.items()))),
              drawing_check(expected))


def check_dyn_drawing(c):
    cases = [
        (True, 60, 40, 0, {'gthresh': 0.5, 'gOn': 1}),
        (True, 200, 150, 0, {'gthresh': 0.3, 'gOn': 1}),
        (True, 200, 150, 1, {'gthresh': 0.7, 'gOn': 0}),            # dim: no fill, hollow points
        (True, 81, 60, 0, {'gthresh': 0.45, 'gOn': 1}),             # just wide enough for points and grid
        (True, 80, 60, 0, {'gthresh': 0.45, 'gOn': 1}),
        (False, 200, 150, 0, {'cthresh': 0.6, 'cratio': 0.5, 'cOn': 1, 'csoft': 0}),
        (False, 200, 150, 0, {'cthresh': 0.6, 'cratio': 0.5, 'cOn': 1, 'csoft': 1}),
        (False, 200, 150, 0, {'cthresh': 0.4, 'cratio': 0.0, 'cOn': 1, 'csoft': 0}),
        (False, 200, 150, 0, {'cthresh': 0.4, 'cratio': 1.0, 'cOn': 1, 'csoft': 0}),
        (False, 200, 150, 0, {'cthresh': 0.4, 'cratio': 1.0, 'cOn': 1, 'csoft': 0.3}),
        (False, 70, 50, 1, {'cthresh': 0.7, 'cratio': 0.25, 'cOn': 1, 'csoft': 1}),
        (False, 320, 97, 0, {'cthresh': 0.33, 'cratio': 0.8, 'cOn': 0, 'csoft': 0}),
    ]
    for gate, w, h, drop, values in cases:
        values = {name: f32(v) for name, v in values.items()}
        expected = dyn_drawing(gate, w, h, drop, values)
        c.ask('dyndraw %s %d %d %d %s' % ('gate' if gate else 'comp', w, h, drop,
                                          ' '.join('%s=%r' % item for item in sorted(values.items()))),
              drawing_check(expected))


def main():
    if len(sys.argv) != 2:
        print('usage: mixer_model.py PATH-TO-mixer_numerics', file=sys.stderr)
        return 2
    c = Checker(sys.argv[1])
    check_biquads(c)
    check_formatters(c)
    check_tables(c)
    check_fader(c)
    check_meter_scale(c)
    check_meter_bytes(c)
    check_device_meter(c)
    check_eq_drawing(c)
    check_dyn_drawing(c)
    c.run()
    for failure in c.failures[:40]:
        print(failure)
    print('%d requests, %d failures' % (len(c.requests), len(c.failures)))
    return 1 if c.failures else 0


if __name__ == '__main__':
    sys.exit(main())
