#pragma once

// Turning Strings into standard strings for comparisons and failure messages, and literals into Strings.

#include "tyx/strings/IString.h"
#include "tyx/strings/String.h"

#include <string>

namespace Tyx::Testing {

inline std::u16string units (const String& text)
{
    std::u16string result;
    for (int32 i = 0; i < text.length (); i++)
        result += text.at (i);
    return result;
}

/// UTF-8 of UTF-16 units; a lone surrogate becomes U+FFFD.
inline std::string utf8 (const std::u16string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size (); i++)
    {
        uint32 c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size () && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x80)
            out += static_cast<char> (c);
        else if (c < 0x800)
        {
            out += static_cast<char> (0xC0 | (c >> 6));
            out += static_cast<char> (0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += static_cast<char> (0xE0 | (c >> 12));
            out += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char> (0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char> (0xF0 | (c >> 18));
            out += static_cast<char> (0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char> (0x80 | (c & 0x3F));
        }
    }
    return out;
}

inline std::string utf8 (const String& text)
{
    return utf8 (units (text));
}

/// The text of an IString as UTF-8 (null reads as "<null>").
inline std::string utf8 (IString* text)
{
    return text ? utf8 (String (text)) : std::string ("<null>");
}

/// A String from UTF-8 bytes.
inline String fromUTF8 (const char* text)
{
    String s;
    s.appendCString (Encoding::kUTF8, text, -1);
    return s;
}

/// A String from UTF-8 bytes.
inline String fromUTF8 (const std::string& text)
{
    return fromUTF8 (text.c_str ());
}

/// A String from UTF-16 units (which may hold zero units).
inline String fromUnits (const std::u16string& text)
{
    String result;
    result.appendChars (text.data (), static_cast<int32> (text.size ()));
    return result;
}

} // namespace Tyx::Testing
