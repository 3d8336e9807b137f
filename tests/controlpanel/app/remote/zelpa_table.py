#!/usr/bin/env python3
"""The ZELPA messages as the protocol lays them out, for ZELPAProtocolTest.cpp.

Packs every message with struct formats written from the protocol's tables (little-endian, packed, texts
zero-filled in their fields) and prints one line per case: the case's name and the frame's bytes in
hexadecimal. The test builds the same cases with the codec and compares the bytes.
"""

import struct

MAGIC = 0xAA550011
VERSION = 10

HEADER = '<QHH'
FORMATS = {
    1: HEADER + 'H64s32s36x',      # announcement: model, device name, address text, zeros
    2: HEADER + 'Hd32s',           # parameter value: tag, value, address text
    3: HEADER + '32s32s',          # hello: client name, client identifier
    4: HEADER + 'HH48s',           # channel name: zero, strip position, name
    5: HEADER + '128s',            # meters
    10: HEADER + '114sI',          # discovery record: sender name, not interpreted
}
SIZES = {1: 146, 2: 54, 3: 76, 4: 64, 5: 140, 10: 130}


def text(value, field):
    """A text in a field: at most field - 1 characters, then zeros."""
    return value.encode('ascii')[:field - 1]


def frame(message_type, device, *fields):
    payload = struct.pack(FORMATS[message_type], device, message_type, VERSION, *fields)
    assert len(payload) == SIZES[message_type], (message_type, len(payload))
    return struct.pack('<II', MAGIC, len(payload)) + payload


CASES = [
    ('announcement', frame(1, 0x4F58010000000001, 256, text('OX 2 Studio', 64), text('127.0.0.1', 32))),
    ('announcement_long_texts', frame(1, 0xFFFFFFFFFFFFFFFF, 261, text('N' * 80, 64), text('1' * 40, 32))),
    ('value_strip', frame(2, 0x4F58010000000001, 3, 0.625, text('in3,0,2', 32))),
    ('value_alias', frame(2, 0x12, 3000 + 9, 1.0, text('in12,0', 32))),
    ('value_effects', frame(2, 0x12, 1, 0.5, text('fx b', 32))),
    ('value_long_address', frame(2, 7, 80, -0.25, text('x' * 40, 32))),
    ('hello', frame(3, 0x4F58010000000001, text('Tablet', 32), text('tab-1', 32))),
    ('channel_name', frame(4, 0x4F58010000000001, 0, 4, text('DAW 1', 48))),
    ('channel_name_long', frame(4, 1, 0, 99, text('C' * 60, 48))),
    ('meters', frame(5, 0x4F58010000000001, bytes(128))),
    ('discovery', frame(10, 0x99, text('studio-desk', 114), 0)),
    ('frame_empty', struct.pack('<II', MAGIC, 0)),
    ('frame_255', struct.pack('<II', MAGIC, 255) + bytes(range(255))),
]

for name, data in CASES:
    print(name, data.hex())
