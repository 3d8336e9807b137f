#include "xml/DeclaredEntities.h"

#include <cstring>

namespace Tyx {

namespace {

/// Nesting beyond this is left to expat, which refuses recursive and runaway entities itself.
constexpr int32 kMaxDepth = 16;

bool isPredefined (const std::u16string& name)
{
    return name == u"lt" || name == u"gt" || name == u"amp" || name == u"quot" || name == u"apos";
}

/// The UTF-8 reading of one-byte text; empty when the bytes are no UTF-8.
std::u16string decodeUTF8 (const uint8* bytes, size_t count)
{
    std::u16string utf8;
    bool valid = true;
    for (size_t i = 0; i < count && valid;)
    {
        const uint8 lead = bytes[i];
        int32 length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                          : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        if (length == 0 || i + static_cast<size_t> (length) > count)
        {
            valid = false;
            break;
        }
        uint32 c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (int32 k = 1; k < length; k++)
        {
            if ((bytes[i + k] & 0xC0) != 0x80)
                valid = false;
            c = (c << 6) | (bytes[i + k] & 0x3F);
        }
        if (c >= 0x10000)
        {
            c -= 0x10000;
            utf8 += static_cast<char16_t> (0xD800 + (c >> 10));
            utf8 += static_cast<char16_t> (0xDC00 + (c & 0x3FF));
        }
        else
            utf8 += static_cast<char16_t> (c);
        i += static_cast<size_t> (length);
    }
    return valid ? utf8 : std::u16string ();
}

} // namespace

void DeclaredEntities::declare (const char16_t* name, const char16_t* value, int32 valueLength)
{
    if (!name)
        return;
    Entity entity;
    if (value)
        entity.text.assign (value, static_cast<size_t> (valueLength > 0 ? valueLength : 0));
    else
        entity.external = true;
    entities.emplace (name, std::move (entity));
}

bool DeclaredEntities::resolvesName (const std::u16string& name, int32 depth) const
{
    if (name.empty () || name[0] == u'#' || isPredefined (name))
        return true;
    const auto found = entities.find (name);
    if (found == entities.end ())
        return false;
    return found->second.external || depth >= kMaxDepth || resolvesText (found->second.text, depth + 1);
}

bool DeclaredEntities::resolvesText (const std::u16string& text, int32 depth) const
{
    for (size_t start = text.find (u'&'); start != std::u16string::npos; start = text.find (u'&', start + 1))
    {
        const size_t end = text.find (u';', start + 1);
        if (end == std::u16string::npos)
            return true;    // not a reference: expat has refused the text already
        if (!resolvesName (text.substr (start + 1, end - start - 1), depth))
            return false;
    }
    return true;
}

bool DeclaredEntities::resolvesStartTag (const uint8* bytes, int32 count) const
{
    if (!bytes || count < 2)
        return true;
    // The width and order of a unit, from the "<" that opens the tag.
    int32 width = 1;
    bool bigEndian = false;
    if (bytes[0] == '<' && bytes[1] == 0)
        width = 2;
    else if (bytes[0] == 0 && bytes[1] == '<')
        width = 2, bigEndian = true;
    else if (bytes[0] != '<')
        return true;

    const size_t units = static_cast<size_t> (count / width);
    auto unitAt = [&] (size_t i) -> char16_t {
        if (width == 1)
            return bytes[i];
        const uint8 first = bytes[2 * i];
        const uint8 second = bytes[2 * i + 1];
        return static_cast<char16_t> (bigEndian ? (first << 8) | second : (second << 8) | first);
    };

    // Most tags hold no reference at all: one-byte text is searched for one at memchr's pace.
    auto nextAmpersand = [&] (size_t from) -> size_t {
        if (width == 1)
        {
            const void* found = from < units ? std::memchr (bytes + from, '&', units - from) : nullptr;
            return found ? static_cast<size_t> (static_cast<const uint8*> (found) - bytes) : units;
        }
        while (from < units && unitAt (from) != u'&')
            from++;
        return from;
    };

    // In a start tag an "&" can only stand in an attribute value: names hold none.
    for (size_t i = nextAmpersand (0); i < units; i = nextAmpersand (i + 1))
    {
        size_t end = i + 1;
        while (end < units && unitAt (end) != u';')
            end++;
        if (end == units)
            return true;
        std::u16string name;
        for (size_t k = i + 1; k < end; k++)
            name += unitAt (k);
        // One-byte documents are UTF-8 or an 8-bit encoding; the name is declared in one reading or the other.
        if (!resolvesName (name, 0))
        {
            const std::u16string utf8 = width == 1 ? decodeUTF8 (bytes + i + 1, end - i - 1) : std::u16string ();
            if (utf8.empty () || utf8 == name || !resolvesName (utf8, 0))
                return false;
        }
        i = end;
    }
    return true;
}

} // namespace Tyx
