#include "core/uid/Hash.h"

namespace {

using Tyx::uint32;
using Tyx::uint8;

constexpr uint32 rotate (uint32 x, int k)
{
    return (x << k) | (x >> (32 - k));
}

// Reversibly mixes three words so that every input bit affects every output bit in both directions.
inline void mix (uint32& a, uint32& b, uint32& c)
{
    a -= c; a ^= rotate (c, 4);  c += b;
    b -= a; b ^= rotate (a, 6);  a += c;
    c -= b; c ^= rotate (b, 8);  b += a;
    a -= c; a ^= rotate (c, 16); c += b;
    b -= a; b ^= rotate (a, 19); a += c;
    c -= b; c ^= rotate (b, 4);  b += a;
}

// Final avalanche of the three words into c.
inline void finalMix (uint32& a, uint32& b, uint32& c)
{
    c ^= b; c -= rotate (b, 14);
    a ^= c; a -= rotate (c, 11);
    b ^= a; b -= rotate (a, 25);
    c ^= b; c -= rotate (b, 16);
    a ^= c; a -= rotate (c, 4);
    b ^= a; b -= rotate (a, 14);
    c ^= b; c -= rotate (b, 24);
}

// A little-endian word from four bytes at any alignment. The published algorithm's aligned paths read whole
// words (some past the key's end) only for speed; their results are those of this byte-order reading.
inline uint32 readWord (const uint8* p)
{
    return static_cast<uint32> (p[0]) | static_cast<uint32> (p[1]) << 8 | static_cast<uint32> (p[2]) << 16
           | static_cast<uint32> (p[3]) << 24;
}

} // namespace

extern "C" Tyx::uint32 Hash (const void* key, Tyx::uint32 length, Tyx::uint32 initval)
{
    uint32 a, b, c;
    a = b = c = 0xdeadbeefu + length + initval;

    const uint8* k = static_cast<const uint8*> (key);
    if (!k)
        length = 0;     // nothing to read; the hash of the empty key

    while (length > 12)
    {
        a += readWord (k);
        b += readWord (k + 4);
        c += readWord (k + 8);
        mix (a, b, c);
        length -= 12;
        k += 12;
    }

    // The last block of 0 to 12 bytes: the bytes that are there, nothing past the end.
    switch (length)
    {
    case 12: c += static_cast<uint32> (k[11]) << 24; [[fallthrough]];
    case 11: c += static_cast<uint32> (k[10]) << 16; [[fallthrough]];
    case 10: c += static_cast<uint32> (k[9]) << 8;   [[fallthrough]];
    case 9:  c += k[8];                              [[fallthrough]];
    case 8:  b += static_cast<uint32> (k[7]) << 24;  [[fallthrough]];
    case 7:  b += static_cast<uint32> (k[6]) << 16;  [[fallthrough]];
    case 6:  b += static_cast<uint32> (k[5]) << 8;   [[fallthrough]];
    case 5:  b += k[4];                              [[fallthrough]];
    case 4:  a += static_cast<uint32> (k[3]) << 24;  [[fallthrough]];
    case 3:  a += static_cast<uint32> (k[2]) << 16;  [[fallthrough]];
    case 2:  a += static_cast<uint32> (k[1]) << 8;   [[fallthrough]];
    case 1:  a += k[0];
        break;
    case 0:
        return c;   // zero-length tail: no final mix
    }

    finalMix (a, b, c);
    return c;
}
