#pragma once

// A zip file whose one item is far larger inflated than in the file, made by hand so that a test needs
// neither the time nor the memory to deflate the item.

#include "tyx/TextLib.h"
#include "tyx/base/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace Tyx::Testing {

namespace Detail {

/// Deflate's bit order: values from their lowest bit, Huffman codes from their highest.
class BitWriter
{
public:
    void value (uint32 bits, int count)
    {
        for (int i = 0; i < count; i++)
            bit ((bits >> i) & 1);
    }
    void code (uint32 bits, int count)
    {
        for (int i = count - 1; i >= 0; i--)
            bit ((bits >> i) & 1);
    }
    std::string bytes () const { return filled == 0 ? out : out + static_cast<char> (current); }

private:
    std::string out;
    uint32 current = 0;
    int filled = 0;

    void bit (uint32 b)
    {
        current |= b << filled;
        if (++filled == 8)
        {
            out += static_cast<char> (current);
            current = 0;
            filled = 0;
        }
    }
};

inline void put16 (std::string& out, uint32 value)
{
    out += static_cast<char> (value & 0xff);
    out += static_cast<char> ((value >> 8) & 0xff);
}

inline void put32 (std::string& out, uint32 value)
{
    put16 (out, value & 0xffff);
    put16 (out, value >> 16);
}

} // namespace Detail

/// The bytes of a zip file with one deflated item of `size` spaces (at least 1): one fixed-Huffman block
/// of a space and copies of 258 bytes at distance 1, about 13 bits per 258 bytes. The entry declares
/// `declaredSize` as its inflated size when given (a damaged or hostile file), else the true size.
inline std::string zipOfSpaces (const std::string& name, uint32 size, std::optional<uint32> declaredSize = std::nullopt)
{
    Detail::BitWriter bits;
    bits.value (1, 1);                  // the final block
    bits.value (1, 2);                  // fixed Huffman codes
    bits.code (0x30 + ' ', 8);          // the literal space
    uint32 left = size - 1;
    for (; left >= 258; left -= 258)
    {
        bits.code (0xc5, 8);            // length 258 (code 285)
        bits.code (0, 5);               // distance 1
    }
    for (; left > 0; left--)
        bits.code (0x30 + ' ', 8);
    bits.code (0, 7);                   // end of block
    const std::string data = bits.bytes ();

    const std::vector<char> spaces (1 << 20, ' ');
    uint32 crc = 0;
    for (uint32 done = 0; done < size;)
    {
        const uint32 piece = size - done < spaces.size () ? size - done : static_cast<uint32> (spaces.size ());
        crc = Crc32 (spaces.data (), static_cast<int32> (piece), crc);
        done += piece;
    }

    using Detail::put16;
    using Detail::put32;
    auto describe = [&] (std::string& out) {
        put16 (out, 20);                // version needed
        put16 (out, 0);                 // flags
        put16 (out, 8);                 // deflated
        put16 (out, 0);                 // time
        put16 (out, 0x21);              // date: 1980-01-01
        put32 (out, crc);
        put32 (out, static_cast<uint32> (data.size ()));
        put32 (out, declaredSize.value_or (size));
        put16 (out, static_cast<uint32> (name.size ()));
        put16 (out, 0);                 // extra field
    };
    std::string zip;
    put32 (zip, 0x04034b50);
    describe (zip);
    zip += name + data;

    const uint32 directory = static_cast<uint32> (zip.size ());
    put32 (zip, 0x02014b50);
    put16 (zip, 20);                    // made by
    describe (zip);
    put16 (zip, 0);                     // comment
    put16 (zip, 0);                     // disk
    put16 (zip, 0);                     // internal attributes
    put32 (zip, 0);                     // external attributes
    put32 (zip, 0);                     // local header
    zip += name;
    const uint32 directorySize = static_cast<uint32> (zip.size ()) - directory;

    put32 (zip, 0x06054b50);
    put16 (zip, 0);
    put16 (zip, 0);
    put16 (zip, 1);
    put16 (zip, 1);
    put32 (zip, directorySize);
    put32 (zip, directory);
    put16 (zip, 0);
    return zip;
}

} // namespace Tyx::Testing
