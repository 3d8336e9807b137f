#include "core/uid/UID.h"

#include "core/uid/Hash.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"
#include "tyx/system/SystemModule.h"

#include <cstdio>

namespace Tyx {

namespace {

constexpr int32 kTextBufferSize = 128;

// Field widths in hexadecimal digits, in order: data1, data2, data3, then the eight data4 bytes.
constexpr int kFieldDigits[11] = {8, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2};

int hexValue (char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads exactly `digits` hexadecimal digits; a sign, a blank or a short field fails.
bool readField (const char*& p, int digits, uint32& value)
{
    value = 0;
    for (int i = 0; i < digits; i++)
    {
        int v = hexValue (p[i]);
        if (v < 0)
            return false;
        value = (value << 4) | static_cast<uint32> (v);
    }
    p += digits;
    return true;
}

bool expect (const char*& p, char c)
{
    if (*p != c)
        return false;
    p++;
    return true;
}

} // namespace

bool UID::generate ()
{
    UIDBytes made;
    if (CreateUID (made) != 0)
        return false;
    static_cast<UIDBytes&> (*this) = made;
    return true;
}

uint32 UID::hash () const
{
    return Hash (static_cast<const UIDBytes*> (this), sizeof (UIDBytes), 0);
}

void UID::toCString (char* buffer, int32 size, int32 form) const
{
    if (!buffer || size <= 0)
        return;
    const char* format = form == kPlain ? "%08X%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X"
                                        : "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}";
    std::snprintf (buffer, static_cast<size_t> (size), format, data1, data2, data3, data4[0], data4[1], data4[2],
                   data4[3], data4[4], data4[5], data4[6], data4[7]);
}

void UID::toCString (MutableCString& text, int32 form) const
{
    char buffer[kTextBufferSize];
    toCString (buffer, kTextBufferSize, form);
    text.empty ();
    text.append (buffer);
}

void UID::toString (String& text, int32 form) const
{
    char buffer[kTextBufferSize];
    toCString (buffer, kTextBufferSize, form);
    text.clear ();
    text.appendASCII (buffer);
}

bool UID::fromCString (const char* text, int32 form)
{
    if (!text || !*text)
        return false;

    const bool braced = form != kPlain;
    const char* p = text;
    uint32 fields[11] = {};

    if (braced && !expect (p, '{'))
        return false;
    for (int i = 0; i < 11; i++)
    {
        // form 0 puts a dash after data1, data2, data3 and the first two data4 bytes
        if (braced && (i == 1 || i == 2 || i == 3 || i == 5) && !expect (p, '-'))
            return false;
        if (!readField (p, kFieldDigits[i], fields[i]))
            return false;
    }
    if (braced && !expect (p, '}'))
        return false;
    if (*p != 0)
        return false;   // trailing text: not this form

    data1 = fields[0];
    data2 = static_cast<uint16> (fields[1]);
    data3 = static_cast<uint16> (fields[2]);
    for (int i = 0; i < 8; i++)
        data4[i] = static_cast<uint8> (fields[3 + i]);
    return true;
}

bool UID::fromString (const String& text, int32 form)
{
    // A text that is not ASCII or does not fit whole is no identifier, even when a prefix of it looks like one.
    const int32 length = text.length ();
    if (length >= kTextBufferSize)
        return false;
    char buffer[kTextBufferSize];
    for (int32 i = 0; i < length; i++)
    {
        const uchar c = text.at (i);
        if (c == 0 || c > 0x7F)
            return false;
        buffer[i] = static_cast<char> (c);
    }
    buffer[length] = 0;
    return fromCString (buffer, form);
}

String newUIDString ()
{
    UID uid;
    String text;
    if (uid.generate ())
        uid.toString (text);
    return text;
}

String UIDString (const UID& uid)
{
    String text;
    uid.toString (text);
    return text;
}

} // namespace Tyx
