#include "app/application/ArgumentList.h"

#include <vector>

namespace Tyx {

namespace {

/// The length of the valid UTF-8 sequence at `bytes` and its code point; 0 when it is none (a stray
/// continuation byte, a cut sequence, an overlong form, a surrogate or a value above U+10FFFF).
int32 readSequence (const unsigned char* bytes, uint32& codePoint)
{
    const unsigned char lead = bytes[0];
    int32 length = 0;
    uint32 minimum = 0;
    if (lead < 0x80)
    {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xe0) == 0xc0)
    {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1f;
    }
    else if ((lead & 0xf0) == 0xe0)
    {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0f;
    }
    else if ((lead & 0xf8) == 0xf0)
    {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07;
    }
    else
        return 0;
    for (int32 i = 1; i < length; i++)
    {
        // The text ends with a zero byte, which is no continuation byte: a cut sequence stops here.
        if ((bytes[i] & 0xc0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (bytes[i] & 0x3f);
    }
    if (codePoint < minimum || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
        return 0;
    return length;
}

} // namespace

String ArgumentList::decode (const char* text)
{
    String result;
    if (!text)
        return result;
    std::vector<uchar> units;
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);
    while (*bytes)
    {
        uint32 codePoint = 0;
        const int32 length = readSequence (bytes, codePoint);
        if (length == 0)
        {
            units.push_back (static_cast<uchar> (*bytes));
            bytes++;
            continue;
        }
        if (codePoint >= 0x10000)
        {
            codePoint -= 0x10000;
            units.push_back (static_cast<uchar> (0xd800 + (codePoint >> 10)));
            units.push_back (static_cast<uchar> (0xdc00 + (codePoint & 0x3ff)));
        }
        else
            units.push_back (static_cast<uchar> (codePoint));
        bytes += length;
    }
    if (!units.empty ())
        result.appendChars (units.data (), static_cast<int32> (units.size ()));
    return result;
}

ArgumentList::ArgumentList (int32 n, const char* const* texts)
{
    if (n < 1 || !texts)
        return;
    count = n;
    arguments = new String[static_cast<size_t> (n)];
    for (int32 i = 0; i < n; i++)
        arguments[i] = decode (texts[i]);
}

ArgumentList::~ArgumentList ()
{
    delete[] arguments;
}

const String& ArgumentList::at (int32 index) const
{
    static const String empty;
    return index >= 0 && index < count ? arguments[index] : empty;
}

} // namespace Tyx
