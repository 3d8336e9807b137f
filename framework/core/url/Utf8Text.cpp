/*
 * Converts between the framework's UTF-16 strings and UTF-8 bytes, either strictly, refusing what
 * cannot convert, or leniently, putting U+FFFD in its place. append joins surrogate pairs into
 * code points and writes each one through putUTF8. decode checks each UTF-8 sequence and gathers
 * UTF-16 units through putUTF16 in a local buffer. It adds them to the string only at the end, so
 * a strict failure leaves the output as it was.
 */
#include "core/url/Utf8Text.h"

#include "tyx/strings/String.h"

#include <vector>

namespace Tyx::Utf8Text {

namespace {
constexpr uint32 kReplacement = 0xFFFD;

void putUTF8 (std::string& out, uint32 c)
{
    if (c < 0x80)
        out.push_back (static_cast<char> (c));
    else if (c < 0x800)
    {
        // Two bytes carry 11 bits: U+00E9 gives 0xC0|0x03 = 0xC3 and 0x80|0x29 = 0xA9.
        out.push_back (static_cast<char> (0xC0 | (c >> 6)));
        out.push_back (static_cast<char> (0x80 | (c & 0x3F)));
    }
    else if (c < 0x10000)
    {
        out.push_back (static_cast<char> (0xE0 | (c >> 12)));
        out.push_back (static_cast<char> (0x80 | ((c >> 6) & 0x3F)));
        out.push_back (static_cast<char> (0x80 | (c & 0x3F)));
    }
    else
    {
        out.push_back (static_cast<char> (0xF0 | (c >> 18)));
        out.push_back (static_cast<char> (0x80 | ((c >> 12) & 0x3F)));
        out.push_back (static_cast<char> (0x80 | ((c >> 6) & 0x3F)));
        out.push_back (static_cast<char> (0x80 | (c & 0x3F)));
    }
}

void putUTF16 (std::vector<uchar>& out, uint32 c)
{
    if (c < 0x10000)
        out.push_back (static_cast<uchar> (c));
    else
    {
        // U+1F600 less 0x10000 is 0xF600, which gives 0xD800|0x3D = 0xD83D and 0xDC00|0x200 =
        // 0xDE00.
        c -= 0x10000;
        out.push_back (static_cast<uchar> (0xD800 | (c >> 10)));
        out.push_back (static_cast<uchar> (0xDC00 | (c & 0x3FF)));
    }
}
} // namespace

bool append (std::string& out, const String& text, bool strict)
{
    const std::size_t oldSize = out.size ();
    const int32 n = text.length ();
    // The reservation is a lower bound; any character above U+007F takes more than one byte.
    out.reserve (oldSize + static_cast<std::size_t> (n));
    for (int32 i = 0; i < n; i++)
    {
        uint32 c = text.at (i);
        // A high surrogate followed by a low one makes one code point and uses up both units; any
        // other surrogate is treated as lone.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text.at (i + 1) >= 0xDC00 && text.at (i + 1) <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text.at (++i) - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
        {
            if (strict)
            {
                // Only what this call appended is removed; the caller's earlier content stays.
                out.resize (oldSize);
                return false;
            }
            c = kReplacement;
        }
        putUTF8 (out, c);
    }
    return true;
}

bool decode (String& out, const char* bytes, int64 count, bool strict)
{
    // A null pointer or a count of zero or less appends nothing and succeeds.
    if (!bytes || count <= 0)
        return true;
    std::vector<uchar> units;
    units.reserve (static_cast<std::size_t> (count));
    const uint8* b = reinterpret_cast<const uint8*> (bytes);
    int64 i = 0;
    while (i < count)
    {
        const uint8 lead = b[i];
        if (lead < 0x80)
        {
            units.push_back (lead);
            i++;
            continue;
        }
        // The length of the sequence and the range its second byte must lie in (no overlong forms, no
        // surrogates, nothing above U+10FFFF); a malformed part ends before the first byte that does not fit.
        int32 length = 0;
        uint8 low = 0x80, high = 0xBF;
        uint32 c = 0;
        // Leads 0x80-0xC1 and 0xF5-0xFF leave length 0, so such a byte alone is one malformed
        // part.
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, c = lead & 0x1F;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3, c = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4, c = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        int64 j = i + 1;
        bool complete = length > 0;
        for (int32 k = 1; complete && k < length; k++)
        {
            const uint8 lo = k == 1 ? low : 0x80;
            const uint8 hi = k == 1 ? high : 0xBF;
            // On a mismatch, j stays at the byte that does not fit, so the next round starts
            // there: E2 82 41 gives one U+FFFD for E2 82, then "A".
            if (j >= count || b[j] < lo || b[j] > hi)
                complete = false;
            else
                c = (c << 6) | (b[j++] & 0x3F);
        }
        if (!complete)
        {
            if (strict)
                return false;
            c = kReplacement;
        }
        putUTF16 (units, c);
        i = j;
    }
    // appendChars takes an int32 count, so a larger buffer fails even in lenient mode.
    if (units.size () > 0x7ffffff0u)
        return false;
    out.appendChars (units.data (), static_cast<int32> (units.size ()));
    return true;
}

} // namespace Tyx::Utf8Text
