/*
 * Checks the checksum against the standard check value of "123456789", shows that passing an
 * earlier result as the third argument continues it over split input, and shows that empty, null
 * or negative-length input returns the running value unchanged.
 */
#include "tyx/TextLib.h"

#include <gtest/gtest.h>

#include <cstring>

TEST (Crc32, IsTheStandardChecksumAndChains)
{
    const char* digits = "123456789";
    EXPECT_EQ (Crc32 (digits, 9, 0), 0xCBF43926u);
    Tyx::uint32 first = Crc32 (digits, 5, 0);
    EXPECT_EQ (Crc32 (digits + 5, 4, first), 0xCBF43926u);
    // Python's zlib.crc32 (b"The quick brown fox jumps over the lazy dog").
    const char* fox = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ (Crc32 (fox, int (std::strlen (fox)), 0), 0x414FA339u);
}

TEST (Crc32, NothingToAddKeepsTheRunningValue)
{
    EXPECT_EQ (Crc32 ("abc", 0, 0x1234u), 0x1234u);
    EXPECT_EQ (Crc32 (nullptr, 5, 0x1234u), 0x1234u);
    EXPECT_EQ (Crc32 ("abc", -1, 0x1234u), 0x1234u);
}
