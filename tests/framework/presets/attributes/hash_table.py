#!/usr/bin/env python3
"""Paths of the file attribute store and their hashes, computed independently: h = c + h * 65599 over the UTF-16
units of the path, kept in 32 bits, then the top bit cleared. One row a line: path, a tab, the hash."""

PATHS = [
    'file:///',
    'file:///a',
    'file:///home/user/Presets/Warm Pad.preset',
    'file:///home/user/Presets/warm pad.preset',
    'file:///Caf\u00e9/\u00dcber.preset',
    'file:///emoji/\U0001F3B9 keys.preset',
    'file:///' + 'x' * 300,
]


def path_hash(path):
    units = path.encode('utf-16-le')
    h = 0
    for i in range(0, len(units), 2):
        c = units[i] | units[i + 1] << 8
        h = (c + h * 65599) & 0xFFFFFFFF
    return h & 0x7FFFFFFF


for path in PATHS:
    print('%s\t%d' % (path, path_hash(path)))
