/*
 * Checks text against the XML 1.0 character and name rules, so that what the writers produce is
 * accepted when the parser reads it back. allowedText drops and replaces units through isKept and
 * allowedForm, and gives back the input itself when nothing changes. isName settles pure-ASCII
 * names from a table built at compile time. Any other name first loses three Latin-1 letters, then
 * goes to expat, wrapped as a small UTF-8 document.
 */
#include "xml/XmlCharacters.h"

#include "strings/StringUnits.h"

#include <expat.h>

#include <string>

namespace Tyx::XmlCharacters {

namespace {

constexpr bool isASCIINameStart (uchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

constexpr bool isASCIINameChar (uchar c)
{
    return isASCIINameStart (c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

/// The two rules for every ASCII unit, looked up rather than worked out: the writers check every name of
/// every tag they write.
struct ASCIINameTable
{
    // Bit flags combined per unit: "a" gets 3 (start and char), "5" and "-" get 2, a space gets 0.
    static constexpr uint8 kStart = 1;
    static constexpr uint8 kChar = 2;
    uint8 rules[128] = {};

    constexpr ASCIINameTable ()
    {
        for (uchar c = 0; c < 128; c++)
            rules[c] = static_cast<uint8> ((isASCIINameStart (c) ? kStart : 0) | (isASCIINameChar (c) ? kChar : 0));
    }
};

constexpr ASCIINameTable kASCIINames;

/// Asks the parser itself: beyond ASCII the name rules come from tables of Unicode classes, and a UTF-8
/// document is where the parser applies them most strictly.
bool parserTakesName (const String& name)
{
    // The name becomes an empty element tag: "é" (U+00E9) gives the bytes "<", C3, A9, "/>".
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
            // A valid pair combines into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600.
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

    // Spelled as an XML_Char array so that it fits whatever character width expat was built with.
    static const XML_Char kUTF8[] = {'U', 'T', 'F', '-', '8', 0};
    XML_Parser parser = XML_ParserCreate (kUTF8);
    if (!parser)
        return false;
    // XML_TRUE marks the input final, so the whole "<name/>" must parse; a space, ">" or other
    // non-name unit makes it fail.
    const bool taken = XML_Parse (parser, document.data (), static_cast<int> (document.size ()), XML_TRUE)
                       == XML_STATUS_OK;
    XML_ParserFree (parser);
    return taken;
}

} // namespace

String allowedText (const String& text)
{
    StringUnits source (text);
    const uchar* chars = source.data ();
    const int32 length = source.length ();
    int32 first = 0;
    // The leading run of units that stay unchanged; when it covers the whole text, no copy is
    // made.
    while (first < length && isKept (chars[first]) && allowedForm (chars[first]) == chars[first])
        first++;
    if (first == length)
        return text;
    // The kept prefix is copied once, then the rest is filtered unit by unit: "a", U+0001, "b",
    // U+FFFF becomes "a", "b", U+FFFD.
    std::u16string units (chars, static_cast<size_t> (first));
    units.reserve (static_cast<size_t> (length));
    for (int32 i = first; i < length; i++)
        if (isKept (chars[i]))
            units += allowedForm (chars[i]);
    String result;
    // When every unit was dropped, the result stays a default String.
    if (!units.empty ())
        result.appendChars (units.data (), static_cast<int32> (units.size ()));
    return result;
}

bool isName (const String& name)
{
    StringUnits source (name);
    const uchar* units = source.data ();
    const int32 length = source.length ();
    if (length == 0)
        return false;
    bool ascii = true;
    // The first unit must pass kStart and the others kChar. The scan stops at the first unit of
    // 0x80 or more, and from there on the parser judges the rest.
    for (int32 i = 0; i < length && ascii; i++)
    {
        const uchar c = units[i];
        if (c >= 0x80)
            ascii = false;
        else if (!(kASCIINames.rules[c] & (i == 0 ? ASCIINameTable::kStart : ASCIINameTable::kChar)))
            return false;
    }
    if (ascii)
        return true;
    for (int32 i = 0; i < length; i++)
    {
        const uchar c = units[i];
        // U+00AA, U+00B5 and U+00BA are refused even when expat would take them here.
        if (c == 0xAA || c == 0xB5 || c == 0xBA)
            return false;
    }
    // Creates and frees one expat parser per call, so only names beyond ASCII pay for it.
    return parserTakesName (name);
}

} // namespace Tyx::XmlCharacters
