#pragma once

// Small conversions for the string tests: UTF-8 literals in, UTF-8 text out (so failures print readably).

#include "tyx/strings/String.h"

#include <string>

namespace Tyx::Testing {

/// A String from UTF-8 bytes.
inline String utf8 (const char* text)
{
    String s;
    s.appendCString (Encoding::kUTF8, text, -1);
    return s;
}

/// The text of an IString as UTF-8 (null reads as "<null>").
inline std::string utf8Of (IString* text)
{
    if (!text)
        return "<null>";
    std::string result (static_cast<size_t> (text->length ()) * 4 + 1, '\0');
    text->toCString (Encoding::kUTF8, result.data (), static_cast<int32> (result.size ()));
    result.resize (std::char_traits<char>::length (result.c_str ()));
    return result;
}

/// The text of a String as UTF-8.
inline std::string utf8Of (const String& text)
{
    return utf8Of (text.getText ());
}

} // namespace Tyx::Testing
