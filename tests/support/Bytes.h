#pragma once

// Byte vectors written and shown as numbers, for the stream, transformer and encoding tests.

#include "tyx/base/Types.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Tyx::Testing {

/// Bytes from a list of numbers, for readable expectations.
inline std::vector<uint8> bytesOf (std::initializer_list<int> values)
{
    std::vector<uint8> result;
    for (int v : values)
        result.push_back (static_cast<uint8> (v));
    return result;
}

/// Bytes as "41 42 0d", for failure messages.
inline std::string hexOf (const std::vector<uint8>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8 b : bytes)
    {
        if (!text.empty ())
            text += ' ';
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

inline std::vector<uint8> bytesOf (const std::string& text)
{
    return std::vector<uint8> (text.begin (), text.end ());
}

} // namespace Tyx::Testing
