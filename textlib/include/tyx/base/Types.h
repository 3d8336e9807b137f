/*
 * Provides the library's fixed-width number aliases, the tresult codes that every interface call
 * answers, and the 16-byte identifier type. Identifiers are parsed from their braced text at
 * compile time, so a malformed literal stops the build instead of yielding a wrong value.
 */
#pragma once

#include <cstddef>
#include <cstdint>

namespace Tyx {

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using uchar = char16_t;                 ///< one UTF-16 code unit

/// Result code of every interface operation: 0 is success, negative values are failures.
using tresult = int32;

inline constexpr tresult kResultOk = 0;
// A true answer is the same code as success; kResultFalse is positive, so callers that test for
// negative values treat it as no failure.
inline constexpr tresult kResultTrue = 0;
inline constexpr tresult kResultFalse = 1;
// The failure codes are written as unsigned hex and cast, so their set high bit makes them
// negative as int32.
inline constexpr tresult kNotImplemented = static_cast<tresult> (0x80004001u);
inline constexpr tresult kNoInterface = static_cast<tresult> (0x80004002u);
inline constexpr tresult kAborted = static_cast<tresult> (0x80004004u);
inline constexpr tresult kResultFailed = static_cast<tresult> (0x80004005u);
inline constexpr tresult kClassNotRegistered = static_cast<tresult> (0x80040154u);
inline constexpr tresult kOutOfMemory = static_cast<tresult> (0x8007000eu);
inline constexpr tresult kInvalidArgument = static_cast<tresult> (0x80070057u);
inline constexpr tresult kUnexpected = static_cast<tresult> (0x8000ffffu);

/// The raw 16 bytes of an interface, class or object identifier, little-endian as identifiers are in data.
struct UIDBytes
{
    uint32 data1 = 0;
    uint16 data2 = 0;
    uint16 data3 = 0;
    uint8 data4[8] = {};

    constexpr bool operator== (const UIDBytes& other) const
    {
        if (data1 != other.data1 || data2 != other.data2 || data3 != other.data3)
            return false;
        for (int i = 0; i < 8; i++)
            if (data4[i] != other.data4[i])
                return false;
        return true;
    }
};

// Four, two, two and eight bytes leave no padding, so the struct can be copied to and from data as
// its raw 16 bytes.
static_assert (sizeof (UIDBytes) == 16);

using UIDRef = const UIDBytes&;

namespace Detail {

consteval uint32 hexDigit (char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint32> (c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<uint32> (c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<uint32> (c - 'A' + 10);
    throw "not a hexadecimal digit";    // fails the constant evaluation, so a typo cannot compile
}

// Reads the digits most significant first: "1a" gives (1 << 4) | 10 = 26.
consteval uint32 hexField (const char* text, int offset, int digits)
{
    uint32 value = 0;
    for (int i = 0; i < digits; i++)
        value = (value << 4) | hexDigit (text[offset + i]);
    return value;
}

} // namespace Detail

/// An identifier from its braced text form "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}", checked at compile time.
consteval UIDBytes uidFromText (const char (&text)[39])
{
    // The array size of 39 counts the terminating null, so the closing brace sits at index 37.
    if (text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-' || text[37] != '}')
        throw "malformed identifier text";
    UIDBytes uid;
    uid.data1 = Detail::hexField (text, 1, 8);
    uid.data2 = static_cast<uint16> (Detail::hexField (text, 10, 4));
    uid.data3 = static_cast<uint16> (Detail::hexField (text, 15, 4));
    // The fourth group's four digits go into two single bytes, not a uint16, so data4 keeps the
    // order of the text.
    uid.data4[0] = static_cast<uint8> (Detail::hexField (text, 20, 2));
    uid.data4[1] = static_cast<uint8> (Detail::hexField (text, 22, 2));
    for (int i = 0; i < 6; i++)
        uid.data4[2 + i] = static_cast<uint8> (Detail::hexField (text, 25 + 2 * i, 2));
    return uid;
}

} // namespace Tyx
