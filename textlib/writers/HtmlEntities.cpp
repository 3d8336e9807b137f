/*
 * Escapes text for HTML. Both encoders walk the text's UTF-16 units through forEachUnit and look
 * each unit up in kReferences by linear search. encode keeps other units from 0x20 upward as they
 * are, while encodeToCString turns everything outside printable ASCII into a decimal reference.
 */
#include "writers/HtmlEntities.h"

#include <cstdio>
#include <string>

namespace Tyx {

namespace {

struct HtmlReference
{
    uchar code;
    const char* text;
};

const HtmlReference kReferences[] = {
    {9, "&#9;"}, {10, "&#10;"}, {13, "&#13;"}, {0x22, "&quot;"}, {0x26, "&amp;"}, {0x27, "&#39;"},
    {0x3C, "&lt;"}, {0x3E, "&gt;"}, {160, "&nbsp;"}, {169, "&copy;"}, {174, "&reg;"}, {8364, "&euro;"},
    {8482, "&trade;"},
};

/// Runs f over the UTF-16 units of a text.
template <class F>
void forEachUnit (const String& text, F f)
{
    CharBuffer buffer;
    // releaseChars is called below even when getChars fails.
    if (text.getText ()->getChars (buffer) == kResultOk && buffer.chars)
    {
        const int32 length = text.length ();
        for (int32 i = 0; i < length; i++)
            f (buffer.chars[i]);
    }
    text.getText ()->releaseChars (buffer);
}

} // namespace

const char* HtmlEntities::findReference (uchar c)
{
    for (const auto& reference : kReferences)
        if (reference.code == c)
            return reference.text;
    return nullptr;
}

String HtmlEntities::encode (const String& text) const
{
    std::u16string units;
    units.reserve (static_cast<size_t> (text.length ()));
    forEachUnit (text, [&] (uchar c) {
        // Control units without a reference are dropped, for example 0x01. Units above 127 are
        // kept as they are, so "a<b" becomes "a&lt;b" and 0xE9 stays 0xE9.
        if (const char* reference = findReference (c))
            while (*reference)
                units += static_cast<uchar> (*reference++);
        else if (c >= 0x20)
            units += c;
    });
    String result;
    if (!units.empty ())
        result.appendChars (units.data (), static_cast<int32> (units.size ()));
    return result;
}

MutableCString HtmlEntities::encodeToCString (const String& text) const
{
    std::string ascii;
    ascii.reserve (static_cast<size_t> (text.length ()));
    forEachUnit (text, [&] (uchar c) {
        // For example, 0xE9 gives "&#233;" and 0x01 gives "&#1;". Only a zero unit is dropped.
        if (const char* reference = findReference (c))
            ascii += reference;
        else if (c >= 0x20 && c <= 0x7E)
            ascii += static_cast<char> (c);
        else if (c != 0)
            ascii += "&#" + std::to_string (static_cast<unsigned> (c)) + ";";
    });
    return MutableCString (ascii.c_str ());
}

} // namespace Tyx
