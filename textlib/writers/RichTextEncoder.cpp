#include "writers/RichTextEncoder.h"

#include <string>

namespace Tyx {

namespace {

/// The byte of code page 1252 for a unit above 127, or 0 when the code page has no such character.
uint8 windows1252Byte (uchar c)
{
    if (c >= 0xA0 && c <= 0xFF)
        return static_cast<uint8> (c);
    static const uchar kHigh[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
    };
    for (int32 i = 0; i < 32; i++)
        if (kHigh[i] == c)
            return static_cast<uint8> (0x80 + i);
    return 0;
}

/// The escaped text as ASCII: encode leaves nothing above 127.
std::string escape (const String& text)
{
    std::string ascii;
    ascii.reserve (static_cast<size_t> (text.length ()));
    CharBuffer buffer;
    if (text.getText ()->getChars (buffer) == kResultOk && buffer.chars)
    {
        const int32 length = text.length ();
        for (int32 i = 0; i < length; i++)
        {
            const uchar c = buffer.chars[i];
            if (c > 127)
            {
                // A reader that skips the Unicode escape shows what follows it: the letter in the document's
                // code page where it has one, else a question mark.
                ascii += "\\u" + std::to_string (static_cast<unsigned> (c));
                if (const uint8 byte = windows1252Byte (c))
                {
                    static const char kDigits[] = "0123456789abcdef";
                    ascii += "\\'";
                    ascii += kDigits[byte >> 4];
                    ascii += kDigits[byte & 15];
                }
                else
                    ascii += '?';
            }
            else if (c == '\n' || c == '\r')
            {
                // RTF reads a raw line end as nothing at all; a line break is a control word, ended by the
                // space. CR LF is one break.
                if (!(c == '\r' && i + 1 < length && buffer.chars[i + 1] == '\n'))
                    ascii += "\\line ";
            }
            else
            {
                if (c == '\\' || c == '{' || c == '}')
                    ascii += '\\';
                ascii += static_cast<char> (c);
            }
        }
    }
    text.getText ()->releaseChars (buffer);
    return ascii;
}

} // namespace

String RichTextEncoder::encode (const String& text) const
{
    const std::string ascii = escape (text);
    String result;
    if (!ascii.empty ())
        result.appendASCII (ascii.data (), static_cast<int32> (ascii.size ()));
    return result;
}

MutableCString RichTextEncoder::encodeToCString (const String& text) const
{
    // A zero unit would end the 8-bit text early; everything after it is dropped with it.
    return MutableCString (escape (text).c_str ());
}

String RichTextEncoder::decode (const String& text) const
{
    return text;
}

} // namespace Tyx
