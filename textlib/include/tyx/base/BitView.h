#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

/// A view of bytes as bits: bit n is in byte n / 8, counted from the least significant end of the byte,
/// or from the most significant end when msbFirst is set.
struct BitView
{
    bool msbFirst = false;
    uint8* bytes = nullptr;
    uint32 bitCount = 0;

    BitView (void* bytes, uint32 byteCount, bool msbFirst = false)
    : msbFirst (msbFirst), bytes (static_cast<uint8*> (bytes)), bitCount (byteCount * 8) {}

    bool getBit (uint32 index) const
    {
        if (!bytes || index >= bitCount)
            return false;
        return (bytes[index / 8] & mask (index)) != 0;
    }

    void setBit (uint32 index, bool value)
    {
        if (!bytes || index >= bitCount)
            return;
        if (value)
            bytes[index / 8] |= mask (index);
        else
            bytes[index / 8] &= static_cast<uint8> (~mask (index));
    }

private:
    uint8 mask (uint32 index) const
    {
        uint32 bit = index % 8;
        return static_cast<uint8> (1u << (msbFirst ? 7 - bit : bit));
    }
};

} // namespace Tyx
