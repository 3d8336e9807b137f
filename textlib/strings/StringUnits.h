#pragma once

// Library-internal: reading the UTF-16 units of a String in place.

#include "tyx/strings/String.h"
#include "tyx/strings/UnicodeString.h"

namespace Tyx {

/// The units of a String's text for reading, valid while the String is alive and unchanged: the library's
/// own text is read in its store without a copy; any other IString is copied with getChars and given back
/// at the end of the scope. The text is only borrowed, so the String stays its only holder if it was.
class StringUnits
{
public:
    explicit StringUnits (const String& string)
    : text (string.text)
    {
        if (const UnicodeString* own = UnicodeString::fromString (text))
        {
            units = own->getUnits ();
            count = units ? own->getLength () : 0;
        }
        else if (text->getChars (buffer) == kResultOk && buffer.chars)
        {
            units = buffer.chars;
            count = text->length ();
        }
    }
    ~StringUnits ()
    {
        if (buffer.chars)
            text->releaseChars (buffer);
    }
    StringUnits (const StringUnits&) = delete;
    StringUnits& operator= (const StringUnits&) = delete;

    const uchar* data () const { return units; }    ///< null for a text without units
    int32 length () const { return count; }         ///< number of units at data

private:
    IString* text;
    CharBuffer buffer;
    const uchar* units = nullptr;
    int32 count = 0;
};

} // namespace Tyx
