#!/usr/bin/env python3
"""Date stamps of the data store, computed independently: every month 31 days, every year 372, the day and time
parts in signed 32-bit arithmetic (wrapping as two's complement), milliseconds ignored. One row a line:
year month day hour minute second millisecond stamp."""


def wrap32(value):
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value & 0x80000000 else value


def stamp(year, month, day, hour, minute, second, millisecond):
    days = wrap32(wrap32(wrap32(wrap32(year * 372) + wrap32(month * 31)) + day) - 403)
    seconds = wrap32(wrap32(wrap32(hour * 3600) + wrap32(minute * 60)) + second)
    return days * 86400 + seconds


CASES = [
    (1900, 1, 1, 0, 0, 0, 0),
    (2024, 11, 30, 12, 0, 0, 0),
    (2024, 12, 1, 12, 0, 0, 0),
    (2024, 12, 31, 23, 59, 59, 0),
    (2025, 1, 1, 23, 59, 59, 0),
    (2025, 6, 15, 8, 30, 15, 0),
    (2025, 6, 15, 8, 30, 15, 999),
    (1, 1, 1, 0, 0, 0, 0),
    (0, 0, 0, 0, 0, 0, 0),
    (5772960, 1, 1, 0, 0, 0, 0),        # year x 372 passes 2^31 and wraps
    (-2147483648, -2147483648, 1, 2147483647, 2147483647, 2147483647, 0),
    (2147483647, 12, 31, 23, 59, 59, 999),
]

for case in CASES:
    print(*case, stamp(*case))
