#include "xml/XmlCharacters.h"

#include <expat.h>

#include <string>

namespace Tyx::XmlCharacters {

namespace {

bool isASCIINameStart (uchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool isASCIINameChar (uchar c)
{
    return isASCIINameStart (c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

/// Asks the parser itself: beyond ASCII the name rules come from tables of Unicode classes, and a UTF-8
/// document is where the parser applies them most strictly.
bool parserTakesName (const String& name)
{
    std::string document ("<");
    const int32 length = name.length ();
    for (int32 i = 0; i < length; i++)
    {
        uint32 c = name.at (i);
        if (c >= 0xD800 && c <= 0xDFFF)
        {
            const uchar next = name.at (i + 1);
            if (c > 0xDBFF || next < 0xDC00 || next > 0xDFFF)
                return false;   // a lone surrogate is no character at all
            c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
            i++;
        }
        if (c < 0x80)
            document += static_cast<char> (c);
        else if (c < 0x800)
        {
            document += static_cast<char> (0xC0 | (c >> 6));
            document += static_cast<char> (0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            document += static_cast<char> (0xE0 | (c >> 12));
            document += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
            document += static_cast<char> (0x80 | (c & 0x3F));
        }
        else
        {
            document += static_cast<char> (0xF0 | (c >> 18));
            document += static_cast<char> (0x80 | ((c >> 12) & 0x3F));
            document += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
            document += static_cast<char> (0x80 | (c & 0x3F));
        }
    }
    document += "/>";

    static const XML_Char kUTF8[] = {'U', 'T', 'F', '-', '8', 0};
    XML_Parser parser = XML_ParserCreate (kUTF8);
    if (!parser)
        return false;
    const bool taken = XML_Parse (parser, document.data (), static_cast<int> (document.size ()), XML_TRUE)
                       == XML_STATUS_OK;
    XML_ParserFree (parser);
    return taken;
}

} // namespace

String allowedText (const String& text)
{
    CharBuffer buffer;
    if (text.getText ()->getChars (buffer) != kResultOk || !buffer.chars)
    {
        text.getText ()->releaseChars (buffer);
        return text;
    }
    const uchar* chars = buffer.chars;
    const int32 length = text.length ();
    int32 first = 0;
    while (first < length && isKept (chars[first]) && allowedForm (chars[first]) == chars[first])
        first++;
    String result (text);
    if (first < length)
    {
        std::u16string units (chars, static_cast<size_t> (first));
        units.reserve (static_cast<size_t> (length));
        for (int32 i = first; i < length; i++)
            if (isKept (chars[i]))
                units += allowedForm (chars[i]);
        result.clear ();
        if (!units.empty ())
            result.appendChars (units.data (), static_cast<int32> (units.size ()));
    }
    text.getText ()->releaseChars (buffer);
    return result;
}

bool isName (const String& name)
{
    const int32 length = name.length ();
    if (length == 0)
        return false;
    bool ascii = true;
    for (int32 i = 0; i < length && ascii; i++)
    {
        const uchar c = name.at (i);
        if (c >= 0x80)
            ascii = false;
        else if (!(i == 0 ? isASCIINameStart (c) : isASCIINameChar (c)))
            return false;
    }
    if (ascii)
        return true;
    for (int32 i = 0; i < length; i++)
    {
        const uchar c = name.at (i);
        if (c == 0xAA || c == 0xB5 || c == 0xBA)
            return false;
    }
    return parserTakesName (name);
}

} // namespace Tyx::XmlCharacters
