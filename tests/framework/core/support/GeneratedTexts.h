#pragma once

// Texts over every class of UTF-16 content that a stored string can meet, for round trips through the
// archives and the settings files, with what each format is documented to give back.

#include "tyx/strings/String.h"

#include <string>
#include <vector>

namespace Tyx::Testing {

/// A named text of UTF-16 units (which may hold zero units and lone surrogates).
struct GeneratedText
{
    std::string name;
    std::u16string units;
};

/// Each BMP block sampled (every 97th unit, so that every run of classes is met), the Latin-1 and C0/C1
/// ranges whole, astral characters, lone and reversed surrogates, the characters XML does not allow, and
/// markup.
inline std::vector<GeneratedText> generatedTexts ()
{
    std::vector<GeneratedText> texts;
    auto range = [] (char16_t first, char16_t last, int step = 1) {
        std::u16string units;
        for (uint32 c = first; c <= last; c += static_cast<uint32> (step))
            units += static_cast<char16_t> (c);
        return units;
    };
    texts.push_back ({"printable ASCII", range (0x20, 0x7E)});
    texts.push_back ({"C0 controls", range (0x01, 0x1F)});
    texts.push_back ({"zero unit", std::u16string (u"a\0b", 3)});
    texts.push_back ({"DEL and C1", range (0x7F, 0x9F)});
    texts.push_back ({"Latin-1", range (0xA0, 0xFF)});
    texts.push_back ({"BMP below the surrogates", range (0x100, 0xD7FF, 97)});
    texts.push_back ({"private use", range (0xE000, 0xF8FF, 97)});
    texts.push_back ({"compatibility and specials", range (0xF900, 0xFFFD, 13)});
    texts.push_back ({"noncharacters", u"a\uFDD0\uFDEF\uFFFE\uFFFFb"});
    texts.push_back ({"astral", u"\U00010000\U0001F600\U0010FFFF"});
    texts.push_back ({"lone high surrogate", std::u16string (u"a") + char16_t (0xD800) + u"z"});
    texts.push_back ({"lone low surrogate", std::u16string (u"a") + char16_t (0xDC00) + u"z"});
    texts.push_back ({"high surrogate at the end", std::u16string (u"a") + char16_t (0xDBFF)});
    texts.push_back ({"reversed pair", std::u16string (1, char16_t (0xDC00)) + char16_t (0xD800)});
    texts.push_back ({"XML-forbidden", u"\u0001x\u000B\u000C\uFFFE\uFFFF"});
    texts.push_back ({"line ends and blanks", u" line1\nline2\r\n\tend "});
    texts.push_back ({"markup", u"<a href=\"x?a=1&b=2\">'--' ]]> &amp; &#65;</a>"});
    return texts;
}

/// Lone surrogates (unpaired halves) as U+FFFD: what every stored string gives back for them.
inline std::u16string withoutLoneSurrogates (const std::u16string& text)
{
    std::u16string result;
    for (size_t i = 0; i < text.size (); i++)
    {
        const char16_t c = text[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        if (high && i + 1 < text.size () && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            result += c;
            result += text[++i];
        }
        else if (c >= 0xD800 && c <= 0xDFFF)
            result += char16_t (0xFFFD);
        else
            result += c;
    }
    return result;
}

/// What an XML file gives back: lone surrogates and the noncharacters U+FFFE and U+FFFF as U+FFFD, zero
/// units and the C0 controls other than tab, line feed and carriage return dropped.
inline std::u16string asXmlKeepsIt (const std::u16string& text)
{
    std::u16string result;
    for (char16_t c : withoutLoneSurrogates (text))
    {
        if (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D)
            continue;
        result += c == 0xFFFE || c == 0xFFFF ? char16_t (0xFFFD) : c;
    }
    return result;
}

inline String toString (const std::u16string& units)
{
    String text;
    text.appendChars (units.data (), static_cast<int32> (units.size ()));
    return text;
}

inline std::u16string unitsOf (const String& text)
{
    std::u16string units;
    for (int32 i = 0; i < text.length (); i++)
        units += text.at (i);
    return units;
}

/// The units as hexadecimal numbers, for failure messages.
inline std::string hexUnits (const std::u16string& units)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (char16_t c : units)
    {
        if (!text.empty ())
            text += ' ';
        for (int shift = 12; shift >= 0; shift -= 4)
            text += digits[(c >> shift) & 15];
    }
    return text;
}

} // namespace Tyx::Testing
