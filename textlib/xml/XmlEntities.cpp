#include "xml/XmlEntities.h"

#include "tyx/encodings/TextEncoding.h"
#include "tyx/streams/StringCollector.h"
#include "strings/StringUnits.h"
#include "strings/UnitVector.h"
#include "xml/XmlCharacters.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace Tyx {

const XmlEntity kStandardXmlEntities[5] = {
    {"quot", 0x22}, {"amp", 0x26}, {"apos", 0x27}, {"lt", 0x3C}, {"gt", 0x3E},
};

const XmlEntity kExtraXmlEntities[8] = {
    {"tab", 9}, {"nl", 10}, {"cr", 13}, {"nbsp", 160}, {"copy", 169}, {"reg", 174}, {"euro", 8364}, {"trade", 8482},
};

namespace {

/// Entity names and numeric references are short; a longer run after "&" cannot be a reference, and
/// capping the scan keeps a text full of "&" linear.
constexpr int32 kMaxReferenceLength = 32;

/// The code point of a numeric reference name ("#65", "#x41"), or -1 when the name is not one.
/// Codes beyond Unicode come back as 0x110000.
int32 parseCharacterReference (const uchar* name, int32 length)
{
    if (length < 2 || name[0] != '#')
        return -1;
    int32 i = 1;
    int32 base = 10;
    if (name[1] == 'x' || name[1] == 'X')
    {
        base = 16;
        i = 2;
    }
    if (i >= length)
        return -1;
    int64 value = 0;
    for (; i < length; i++)
    {
        uchar c = name[i];
        int32 digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return -1;
        value = value * base + digit;
        if (value > 0x10FFFF)
            value = 0x110000;   // stays out of range however many digits follow
    }
    return static_cast<int32> (value);
}

} // namespace

namespace {

/// "&name;" for every unit that has an entity, found without searching the tables: the writers escape every
/// unit of their text through it.
class ReferenceTable
{
public:
    /// A reference in both forms: bytes for the 8-bit texts, units to append to a String.
    struct Reference
    {
        uchar code = 0;
        char text[12] = {};
        uchar units[12] = {};
        int32 length = 0;
    };

    ReferenceTable ()
    {
        add (kStandardXmlEntities);
        add (kExtraXmlEntities);
        for (int32 c = 0; c < 256; c++)
            for (bool attribute : {false, true})
                plainLow[attribute][c] = standsAsItIs (static_cast<uchar> (c), attribute);
    }

    const Reference* find (uchar c) const
    {
        if (c < 256)
            return low[c];
        for (int32 i = 0; i < highCount; i++)
            if (high[i]->code == c)
                return high[i];
        return nullptr;
    }

    const char* reference (uchar c) const
    {
        const Reference* found = find (c);
        return found ? found->text : nullptr;
    }

    /// True for a unit that escaped text holds as it is: XML allows it, it has no entity, and it is not a
    /// control character that an attribute value must carry as a reference.
    bool isPlain (uchar c, bool attribute) const
    {
        return c < 256 ? plainLow[attribute][c] : standsAsItIs (c, attribute);
    }

private:
    Reference all[13] = {};
    int32 count = 0;
    const Reference* low[256] = {};
    const Reference* high[13] = {};
    int32 highCount = 0;
    bool plainLow[2][256] = {};

    bool standsAsItIs (uchar c, bool attribute) const
    {
        return XmlCharacters::isKept (c) && XmlCharacters::allowedForm (c) == c && !(attribute && c < 0x20)
               && !find (c);
    }

    template <size_t N>
    void add (const XmlEntity (&entities)[N])
    {
        for (const auto& entity : entities)
        {
            Reference& reference = all[count++];
            reference.code = entity.code;
            reference.length = std::snprintf (reference.text, sizeof (reference.text), "&%s;", entity.name);
            for (int32 i = 0; i < reference.length; i++)
                reference.units[i] = static_cast<uchar> (reference.text[i]);
            if (entity.code >= 256)
                high[highCount++] = &reference;
            else if (!low[entity.code])
                low[entity.code] = &reference;
        }
    }
};

const ReferenceTable& references ()
{
    static const ReferenceTable table;
    return table;
}

} // namespace

const char* XmlEntities::findEntityName (uchar c)
{
    for (const auto& entity : kStandardXmlEntities)
        if (entity.code == c)
            return entity.name;
    for (const auto& entity : kExtraXmlEntities)
        if (entity.code == c)
            return entity.name;
    return nullptr;
}

uchar XmlEntities::findEntityCode (const char* name, int32 length)
{
    auto matches = [&] (const XmlEntity& entity) {
        return static_cast<int32> (std::strlen (entity.name)) == length && std::memcmp (entity.name, name, length) == 0;
    };
    for (const auto& entity : kStandardXmlEntities)
        if (matches (entity))
            return entity.code;
    for (const auto& entity : kExtraXmlEntities)
        if (matches (entity))
            return entity.code;
    return 0;
}

namespace {

/// True when none of the eight units can need escaping: printable ASCII but the five markup characters is
/// plain in text and in attribute values alike. Tested as one vector: a text is mostly such units.
bool isPlainASCIIBlock (const uchar* units)
{
    const UnitVector v = loadUnits (units);
    return !anyLane ((v < 0x20) | (v > 0x7E) | (v == '"') | (v == '&') | (v == '\'') | (v == '<') | (v == '>'));
}

/// Where the run of units that stand as they are, beginning at i, ends: blocks of plain ASCII are passed
/// over at once, anything else unit by unit.
int32 plainRunEnd (const ReferenceTable& table, const uchar* units, int32 i, int32 length, bool attribute)
{
    for (;;)
    {
        while (i + 8 <= length && isPlainASCIIBlock (units + i))
            i += 8;
        const int32 blockEnd = i + 8 < length ? i + 8 : length;
        while (i < blockEnd && table.isPlain (units[i], attribute))
            i++;
        if (i < blockEnd || i == length)
            return i;
    }
}

/// The escaping of one unit that does not stand as it is, the one place that decides what such a unit becomes:
/// its reference or its allowed form goes to `append` (units, count), or nothing.
template <class Append>
void escapeUnit (const ReferenceTable& table, uchar c, bool attribute, Append append)
{
    if (!XmlCharacters::isKept (c))     // dropped
        return;
    if (attribute && c < 0x20)
    {
        char number[16];
        const int32 count = std::snprintf (number, sizeof (number), "&#%d;", static_cast<int> (c));
        uchar reference[16];
        for (int32 k = 0; k < count; k++)
            reference[k] = static_cast<uchar> (number[k]);
        append (reference, count);
    }
    else if (const auto* reference = table.find (c))
        append (reference->units, reference->length);
    else
    {
        const uchar allowed = XmlCharacters::allowedForm (c);
        append (&allowed, 1);
    }
}

/// The escaping of XML text and attribute values. The units from `i` on (all before it stand as they are) go
/// to `append` (units, count) in runs: the plain ones as they are, every other one as escapeUnit makes it.
template <class Append>
void escapeFrom (const uchar* units, int32 i, int32 length, bool attribute, Append append)
{
    const ReferenceTable& table = references ();
    int32 runStart = 0;
    for (;;)
    {
        if (i > runStart)
            append (units + runStart, i - runStart);
        if (i == length)
            return;
        escapeUnit (table, units[i], attribute, append);
        runStart = ++i;
        i = plainRunEnd (table, units, i, length, attribute);
    }
}

/// Narrows the units that stand as they are and are ASCII into `bytes`, eight at a time, up to `count`;
/// answers how many.
int32 narrowPlainASCII (const ReferenceTable& table, const uchar* units, int32 count, bool attribute, uint8* bytes)
{
    int32 i = 0;
    for (; i + 8 <= count && isPlainASCIIBlock (units + i); i += 8)
    {
        const ByteVector narrow = __builtin_convertvector (loadUnits (units + i), ByteVector);
        std::memcpy (bytes + i, &narrow, sizeof (narrow));
    }
    for (; i < count && units[i] < 0x80 && table.isPlain (units[i], attribute); i++)
        bytes[i] = static_cast<uint8> (units[i]);
    return i;
}

String encodeText (const String& text, bool attribute)
{
    StringUnits source (text);
    const uchar* units = source.data ();
    const int32 length = source.length ();
    // A text with nothing to escape comes back itself, shared rather than copied.
    const int32 plain = plainRunEnd (references (), units, 0, length, attribute);
    if (plain == length)
        return text;
    // Made here with room for a few references, so that it grows once at most.
    AutoPtr<UnicodeString> result = adopt (UnicodeString::create ());
    if (!result || !result->reserve (static_cast<int64> (length) + length / 4 + 16))
        return String ();
    escapeFrom (units, plain, length, attribute, [&] (const uchar* run, int32 count) { result->appendUnits (run, count); });
    return String (static_cast<IString*> (result.get ()));
}

} // namespace

String XmlEntities::encode (const String& text) const
{
    return encodeText (text, false);
}

String XmlEntities::encodeAttribute (const String& text) const
{
    return encodeText (text, true);
}

int32 XmlEntities::writeEncoded (TextStreamer& out, const String& text, bool attribute) const
{
    StringUnits source (text);
    const uchar* units = source.data ();
    const int32 length = source.length ();
    const ReferenceTable& table = references ();
    int32 written = 0;
    bool accepted = true;
    auto append = [&] (const uchar* run, int32 count) {
        accepted = accepted && out.writeUnits (run, count);
        written += count;
    };
    for (int32 i = 0; i < length;)
    {
        // Plain ASCII is checked and narrowed into the streamer's bytes in one pass where the encoding allows.
        uint8* bytes = nullptr;
        if (const int32 room = out.byteRoom (bytes); room > 0)
        {
            const int32 count = narrowPlainASCII (table, units + i, length - i < room ? length - i : room, attribute, bytes);
            out.takeBytes (count);
            written += count;
            i += count;
            if (i == length || count == room)
                continue;
        }
        // Else, and from a unit that is not plain ASCII on: a run that stands as it is, then one to escape.
        const int32 end = plainRunEnd (table, units, i, length, attribute);
        if (end > i)
            append (units + i, end - i);
        else
            escapeUnit (table, units[i], attribute, append);
        i = end > i ? end : i + 1;
    }
    return accepted ? written : -1;
}

MutableCString XmlEntities::encodeToCString (const String& text) const
{
    std::string ascii;
    StringUnits source (text);
    const int32 length = source.length ();
    ascii.reserve (static_cast<size_t> (length));
    for (int32 i = 0; i < length; i++)
    {
        uchar c = source.data ()[i];
        if (const char* reference = references ().reference (c))
            ascii += reference;
        else if (c >= 0x20 && c <= 0x7E)
            ascii += static_cast<char> (c);
        else
        {
            char number[16];
            std::snprintf (number, sizeof (number), "&#%d;", static_cast<int> (c));
            ascii += number;
        }
    }
    return MutableCString (ascii.c_str ());
}

String XmlEntities::decode (const String& text) const
{
    String result;
    StringUnits source (text);
    const int32 length = source.length ();
    const uchar* units = source.data ();
    StringCollector out (result);
    int32 i = 0;
    while (i < length)
    {
        uchar c = units[i];
        if (c != '&')
        {
            out.add (c);
            i++;
            continue;
        }

        // The name runs to the next ";" or to the end of the text.
        const int32 nameStart = i + 1;
        int32 end = nameStart;
        while (end < length && units[end] != ';' && end - nameStart <= kMaxReferenceLength)
            end++;
        const bool complete = end < length && units[end] == ';';
        const bool atEnd = end == length;
        const int32 nameLength = end - nameStart;
        if ((complete || atEnd) && nameLength > 0 && nameLength <= kMaxReferenceLength)
        {
            const int32 next = complete ? end + 1 : end;
            const int32 code = parseCharacterReference (units + nameStart, nameLength);
            if (code >= 0)
            {
                // Codes that UTF-16 text cannot hold are dropped with their reference.
                if (code > 0xFFFF && code <= 0x10FFFF)
                {
                    out.add (static_cast<uchar> (0xD800 + ((code - 0x10000) >> 10)));
                    out.add (static_cast<uchar> (0xDC00 + ((code - 0x10000) & 0x3FF)));
                }
                else if (code > 0 && code <= 0xFFFF && (code < 0xD800 || code > 0xDFFF))
                    out.add (static_cast<uchar> (code));
                i = next;
                continue;
            }
            char name[kMaxReferenceLength + 1];
            for (int32 k = 0; k < nameLength; k++)
                name[k] = units[nameStart + k] < 0x100 ? static_cast<char> (units[nameStart + k]) : '?';
            if (uchar entity = findEntityCode (name, nameLength))
            {
                out.add (entity);
                i = next;
                continue;
            }
        }

        // Not a reference: the "&" is plain text ("Save & Close").
        out.add ('&');
        i++;
    }
    out.flush ();
    return result;
}

MutableCString XmlEntities::getEntityDeclarations (int32 lineFormat)
{
    MutableCString declarations;
    const CString& lineEnd = CString::getLineEnd (lineFormat);
    for (const auto& entity : kExtraXmlEntities)
    {
        declarations.appendFormat ("<!ENTITY %s \"&#%d;\">", entity.name, static_cast<int> (entity.code));
        declarations.append (lineEnd.str ());
    }
    return declarations;
}

const char* getXmlEncodingName (uint32 encoding)
{
    switch (encoding)
    {
        case TextEncoding::kASCII: return "US-ASCII";
        case TextEncoding::kLatin1: return "ISO-8859-1";
        case TextEncoding::kUTF8: return "UTF-8";
        case TextEncoding::kUTF16LE:
        case TextEncoding::kUTF16BE: return "UTF-16";
        default: return nullptr;
    }
}

} // namespace Tyx
