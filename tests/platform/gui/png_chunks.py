#!/usr/bin/env python3
"""Walks a PNG file's chunks as the format describes them: the signature, then length, type, data and a CRC-32
(zlib.crc32 over type and data) per chunk, IHDR first and IEND last. For 8-bit RGBA without interlace, prints
"ok <width> <height> <pixels>" with the unfiltered pixels as hex when every check holds; else the first fault,
with exit status 1."""

import struct
import sys
import zlib


def main(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return "no PNG signature"
    position, chunks, idat = 8, [], b""
    while position < len(data):
        if position + 8 > len(data):
            return "chunk header cut at %d" % position
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if len(body) != length or position + 12 + length > len(data):
            return "chunk %r cut" % kind
        (crc,) = struct.unpack(">I", data[position + 8 + length:position + 12 + length])
        if zlib.crc32(kind + body) & 0xffffffff != crc:
            return "bad CRC in %r" % kind
        chunks.append((kind, body))
        if kind == b"IDAT":
            idat += body
        position += 12 + length
    if not chunks or chunks[0][0] != b"IHDR" or chunks[-1][0] != b"IEND":
        return "IHDR must come first and IEND last"
    width, height, depth, colour = struct.unpack(">IIBB", chunks[0][1][:10])
    raw = zlib.decompress(idat)
    stride = 4 * width
    if depth != 8 or colour != 6 or chunks[0][1][12] != 0 or len(raw) != height * (1 + stride):
        return "not 8-bit RGBA of its size without interlace"
    pixels, previous = b"", bytes(stride)
    for y in range(height):
        kind, line = raw[y * (1 + stride)], bytearray(raw[y * (1 + stride) + 1:(y + 1) * (1 + stride)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = previous[i]
            c = previous[i - 4] if i >= 4 else 0
            if kind == 0:
                predicted = 0
            elif kind == 1:
                predicted = a
            elif kind == 2:
                predicted = b
            elif kind == 3:
                predicted = (a + b) // 2
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                predicted = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            else:
                return "unknown filter %d in row %d" % (kind, y)
            line[i] = (line[i] + predicted) & 0xff
        pixels += bytes(line)
        previous = line
    print("ok %d %d %s" % (width, height, pixels.hex()))
    return None


if __name__ == "__main__":
    fault = main(sys.argv[1])
    if fault:
        print(fault)
        sys.exit(1)
