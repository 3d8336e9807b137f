#include "writers/RichTextEncoder.h"

#include <string>

namespace Tyx {

namespace {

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
                ascii += "\\u" + std::to_string (static_cast<unsigned> (c)) + "?";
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
