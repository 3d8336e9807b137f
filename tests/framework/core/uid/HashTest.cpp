#include "core/uid/Hash.h"
#include "core/uid/UID.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace Tyx {
namespace {

// Copies the key to the very end of a heap block of exactly offset + length bytes, so the key starts at the
// wanted alignment and any read past its end leaves the block (which the address sanitizer reports).
uint32 hashAt (const void* key, uint32 length, uint32 initval, uint32 offset)
{
    std::unique_ptr<uint8[]> block (new uint8[offset + length]);
    std::memset (block.get (), 0xA5, offset);
    if (length)
        std::memcpy (block.get () + offset, key, length);
    return Hash (block.get () + offset, length, initval);
}

struct HashVector
{
    const char* key;
    uint32 initval;
    uint32 expected;
};

// lookup3.c's published self-test values
TEST (Hash, MatchesLookup3VectorsAtEveryAlignment)
{
    const HashVector vectors[] = {
        {"", 0, 0xdeadbeefu},
        {"", 0xdeadbeefu, 0xbd5b7ddeu},
        {"Four score and seven years ago", 0, 0x17770551u},
        {"Four score and seven years ago", 1, 0xcd628161u},
    };
    for (const auto& v : vectors)
        for (uint32 offset = 0; offset < 8; offset++)
            EXPECT_EQ (hashAt (v.key, static_cast<uint32> (std::strlen (v.key)), v.initval, offset), v.expected)
                << '"' << v.key << "\" initval " << v.initval << " offset " << offset;
}

// Every tail length (0 to 12 bytes after whole blocks) at every alignment: the same bytes give the same hash,
// the whole key counts, and nothing past its end is read.
TEST (Hash, SameBytesSameHashAtEveryAlignmentAndLength)
{
    uint8 data[64];
    for (int i = 0; i < 64; i++)
        data[i] = static_cast<uint8> (i * 37 + 11);

    for (uint32 length = 0; length <= 40; length++)
    {
        const uint32 reference = hashAt (data, length, 7, 0);
        for (uint32 offset = 1; offset < 8; offset++)
            EXPECT_EQ (hashAt (data, length, 7, offset), reference) << "length " << length << " offset " << offset;

        if (length > 0)
        {
            // the last byte is part of the key
            uint8 changed[64];
            std::memcpy (changed, data, length);
            changed[length - 1] ^= 1;
            EXPECT_NE (hashAt (changed, length, 7, 0), reference) << "length " << length;
        }
    }
}

TEST (Hash, LengthAndInitialValueChangeTheHash)
{
    const std::string zeros (24, '\0');
    EXPECT_NE (Hash (zeros.data (), 12, 0), Hash (zeros.data (), 13, 0));
    EXPECT_NE (Hash (zeros.data (), 12, 0), Hash (zeros.data (), 12, 1));
    EXPECT_EQ (Hash (nullptr, 0, 0), 0xdeadbeefu);
}

TEST (Hash, UIDHashIsTheHashOfItsSixteenBytes)
{
    const UID uid (0x96314a11, 0x726a, 0x4d00, 0x82, 0xa9, 0xe7, 0x10, 0xc7, 0xdf, 0xf9, 0x28);
    const uint8 bytes[16] = {0x11, 0x4a, 0x31, 0x96, 0x6a, 0x72, 0x00, 0x4d,
                             0x82, 0xa9, 0xe7, 0x10, 0xc7, 0xdf, 0xf9, 0x28};
    EXPECT_EQ (uid.hash (), Hash (bytes, 16, 0));
}

} // namespace
} // namespace Tyx
