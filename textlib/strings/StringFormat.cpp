// Number scanning and formatting of the library's text object, and the placeholder formats ("%(1)",
// "%int(2:3)", "%%") that fill a text from Variants or read Variants back out of one.

#include "tyx/base/Saturating.h"
#include "tyx/strings/String.h"
#include "tyx/strings/UnicodeString.h"
#include "tyx/strings/UnicodeUtilities.h"
#include "tyx/TextLib.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace Tyx {

namespace {

/// Numbers are written and read in the C locale whatever the process's locale says.
locale_t cLocale ()
{
    static locale_t locale = newlocale (LC_ALL_MASK, "C", static_cast<locale_t> (nullptr));
    return locale;
}

/// Makes the C locale the calling thread's locale for the life of the object.
class CLocaleScope
{
public:
    CLocaleScope () : previous (cLocale () ? uselocale (cLocale ()) : static_cast<locale_t> (nullptr)) {}
    ~CLocaleScope ()
    {
        if (previous)
            uselocale (previous);
    }
    CLocaleScope (const CLocaleScope&) = delete;
    CLocaleScope& operator= (const CLocaleScope&) = delete;

private:
    locale_t previous;
};

/// Room for every number text: the widest is a double of 309 integer digits with the largest number of
/// decimals (a sign, a point and a zero at the end).
constexpr int kNumberBufferSize = 512;
constexpr int32 kMaxWidth = 200;
constexpr int32 kMaxDecimals = 100;
constexpr int kScanBufferSize = 256;

int32 clampWidth (int32 width)
{
    return width > kMaxWidth ? kMaxWidth : width;
}

/// The placeholder found by the format parser: type -1 unspecified, 0 integer, 1 hexadecimal, 2 floating
/// point, 3 string; the argument index (0-based) and the width or number of decimals (-1 for none).
struct Placeholder
{
    int32 type = -1;
    int32 index = -1;
    int32 width = -1;
};

int32 placeholderType (const char* name)
{
    struct Name { const char* text; int32 type; };
    static const Name names[] = {
        {"string", 3}, {"s", 3}, {"int", 0}, {"i", 0}, {"hex", 1}, {"x", 1}, {"float", 2}, {"f", 2},
    };
    for (const Name& n : names)
        if (std::strcmp (name, n.text) == 0)
            return n.type;
    return -1;
}

/// Walks a format, handing literal characters and placeholders to the handler; false when the handler
/// refuses one or the format ends inside a placeholder.
template <class Handler>
bool parseFormat (const uchar* format, int32 length, Handler& handler)
{
    int32 i = 0;
    while (i < length)
    {
        uchar c = format[i];
        if (c != '%')
        {
            if (!handler.character (c))
                return false;
            i++;
            continue;
        }
        if (i + 1 < length && format[i + 1] == '%')
        {
            if (!handler.character ('%'))
                return false;
            i += 2;
            continue;
        }

        // type name up to "("
        i++;
        char name[16];
        int32 nameLength = 0;
        bool nameTooLong = false;
        while (i < length && format[i] != '(')
        {
            if (nameLength < static_cast<int32> (sizeof (name)) - 1)
                name[nameLength++] = format[i] < 255 ? static_cast<char> (format[i]) : '?';
            else
                nameTooLong = true;
            i++;
        }
        if (i >= length)
            return false;
        name[nameLength] = 0;
        i++;

        Placeholder placeholder;
        placeholder.type = nameTooLong ? -1 : placeholderType (name);
        int64 value = 0;
        while (i < length && format[i] >= '0' && format[i] <= '9')
        {
            if (value < 0x7fffffff)
                value = value * 10 + (format[i] - '0');
            i++;
        }
        placeholder.index = static_cast<int32> ((value > 0x7fffffff ? 0x7fffffff : value) - 1);
        if (i < length && format[i] == ':')
        {
            i++;
            int64 width = -1;
            while (i < length && format[i] >= '0' && format[i] <= '9')
            {
                if (width < 0)
                    width = 0;
                if (width < 0x7fffffff)
                    width = width * 10 + (format[i] - '0');
                i++;
            }
            placeholder.width = static_cast<int32> (width > 0x7fffffff ? 0x7fffffff : width);
        }
        while (i < length && format[i] != ')')
            i++;
        if (i >= length)
            return false;
        i++;
        if (!handler.placeholder (placeholder))
            return false;
    }
    return true;
}

/// Fills a format into a temporary text.
class FormatWriter
{
public:
    FormatWriter (UnicodeString& target, const Variant* values, int32 count)
    : target (target), values (values), count (values ? count : 0) {}

    bool character (uchar c)
    {
        if (pending == kBlockSize && !flush ())
            return false;
        block[pending++] = c;
        return true;
    }

    bool placeholder (const Placeholder& p)
    {
        if (!flush () || p.index < 0 || p.index >= count)
            return false;
        const Variant& value = values[p.index];
        int32 type = p.type;
        if (type == -1)
        {
            if (value.isInt ())
                type = 0;
            else if (value.isFloat ())
                type = 2;
            else if (value.isString ())
                type = 3;
            else
                return true;    // an empty value or an object writes nothing
        }
        switch (type)
        {
        case 0:
            return target.appendInt (integerOf (value), p.width) == kResultOk;
        case 1:
            return target.appendHex (integerOf (value), p.width) == kResultOk;
        case 2:
            return target.appendFloat (value.isInt () ? static_cast<double> (value.getInt ()) : value.getFloat (),
                                       p.width) == kResultOk;
        default:
            if (value.isString ())
                return target.append (value.getString ()) == kResultOk;
            {
                String text;
                value.toString (text);
                return target.append (text.getText ()) == kResultOk;
            }
        }
    }

    bool flush ()
    {
        tresult result = target.appendUnits (block, pending);
        pending = 0;
        return result == kResultOk;
    }

private:
    static constexpr int32 kBlockSize = 256;

    UnicodeString& target;
    const Variant* values;
    int32 count;
    uchar block[kBlockSize];
    int32 pending = 0;

    static int64 integerOf (const Variant& value)
    {
        if (value.isInt ())
            return value.getInt ();
        if (value.isFloat ())
            return truncateToInt64 (value.getFloat ());
        return 0;
    }
};

/// Reads values out of a text against a format.
class FormatReader
{
public:
    FormatReader (const uchar* text, int32 length, Variant* values, int32 count)
    : text (text), length (length), values (values), count (values ? count : 0) {}

    bool character (uchar c)
    {
        if (position >= length || text[position] != c)
            return false;
        position++;
        return true;
    }

    bool placeholder (const Placeholder& p)
    {
        if (p.index < 0 || p.index >= count)
            return false;
        Variant& value = values[p.index];
        value.clear ();
        if (p.type == 3)
            return readString (value, p.width);
        return readNumber (value, p.type);
    }

    int32 getStored () const { return stored; }

private:
    const uchar* text;
    int32 length;
    Variant* values;
    int32 count;
    int32 position = 0;
    int32 stored = 0;

    bool readString (Variant& value, int32 width)
    {
        IUnicodeUtilities* utilities = GetUnicodeUtilities ();
        const int32 start = position;
        while (position < length && (width < 0 || position - start < width)
               && !(utilities && utilities->isWhitespace (text[position])))
            position++;
        UnicodeString* taken = UnicodeString::create (text + start, position - start);
        if (!taken)
            return false;
        // The Variant holds the only reference to the new text.
        value = Variant (static_cast<IString*> (taken), true);
        taken->release ();
        stored++;
        return true;
    }

    static bool belongs (int32 type, char c)
    {
        const bool digit = c >= '0' && c <= '9';
        switch (type)
        {
        case 1:
            return digit || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        case 2:
            return digit || c == '.' || c == 'E' || c == 'e' || c == '+' || c == '-';
        default:
            return digit;
        }
    }

    bool readNumber (Variant& value, int32 type)
    {
        char number[kScanBufferSize];
        int32 n = 0;
        auto unitAt = [&] (int32 i) { return text[i] < 255 ? static_cast<char> (text[i]) : '?'; };
        const int32 start = position;
        if (position < length && (unitAt (position) == '+' || unitAt (position) == '-'))
            number[n++] = unitAt (position++);
        while (position < length && belongs (type, unitAt (position)))
        {
            // Digits beyond the buffer cannot change a value that is already out of range.
            if (n < kScanBufferSize - 1)
                number[n++] = unitAt (position);
            position++;
        }
        number[n] = 0;
        if (position == start)
            return false;

        char* end = nullptr;
        if (type == 2)
        {
            double d = strtod_l (number, &end, cLocale ());
            if (end == number)
                return false;
            value = Variant (d);
        }
        else
        {
            int64 i = type == 1 ? static_cast<int64> (std::strtoull (number, &end, 16)) : std::strtoll (number, &end, 10);
            if (end == number)
                return false;
            value = Variant (i);
        }
        stored++;
        return true;
    }
};

/// The text as ASCII in a scan buffer (what does not convert ends it).
void toScanText (const UnicodeString& string, char (&buffer)[kScanBufferSize])
{
    if (string.toCString (Encoding::kASCII, buffer, kScanBufferSize) != kResultOk)
        buffer[0] = 0;
}

} // namespace

//------------------------------------------------------------------------------------------------------------
// IFormattedString

tresult UnicodeString::scanFloat (double& value) const
{
    value = 0.0;
    char text[kScanBufferSize];
    toScanText (*this, text);
    if (char* comma = std::strchr (text, ','))
        *comma = '.';
    char* end = nullptr;
    double result = strtod_l (text, &end, cLocale ());
    if (end == text)
        return kResultFalse;
    value = result;
    return kResultOk;
}

tresult UnicodeString::scanInt (int64& value) const
{
    value = 0;
    char text[kScanBufferSize];
    toScanText (*this, text);
    char* end = nullptr;
    long long result = std::strtoll (text, &end, 10);
    if (end == text)
        return kResultFalse;
    value = result;
    return kResultOk;
}

tresult UnicodeString::scanHex (int64& value) const
{
    value = 0;
    char text[kScanBufferSize];
    toScanText (*this, text);
    char* end = nullptr;
    unsigned long long result = std::strtoull (text, &end, 16);
    if (end == text)
        return kResultFalse;
    value = static_cast<int64> (result);
    return kResultOk;
}

int32 UnicodeString::scanFormat (IString* format, Variant* values, int32 count) const
{
    const UnicodeString* pattern = fromString (format);
    if (!pattern || textLength == 0)
        return 0;
    FormatReader reader (store, textLength, values, count);
    parseFormat (pattern->store, pattern->textLength, reader);
    return reader.getStored ();
}

tresult UnicodeString::appendInt (int64 value, int32 width)
{
    char text[kNumberBufferSize];
    int n = width > 0 ? std::snprintf (text, sizeof (text), "%0*lld", clampWidth (width), static_cast<long long> (value))
                      : std::snprintf (text, sizeof (text), "%lld", static_cast<long long> (value));
    return appendCString (Encoding::kASCII, text, n > 0 ? -1 : 0);
}

tresult UnicodeString::appendHex (int64 value, int32 width)
{
    char text[kNumberBufferSize];
    auto bits = static_cast<unsigned long long> (value);
    int n = width > 0 ? std::snprintf (text, sizeof (text), "%0*llX", clampWidth (width), bits)
                      : std::snprintf (text, sizeof (text), "%llX", bits);
    return appendCString (Encoding::kASCII, text, n > 0 ? -1 : 0);
}

tresult UnicodeString::appendFloat (double value, int32 decimals)
{
    char text[kNumberBufferSize];
    CLocaleScope cLocaleScope;
    if (decimals < 0)
    {
        std::snprintf (text, sizeof (text), "%.50g", value);
    }
    else
    {
        const int32 n = decimals > kMaxDecimals ? kMaxDecimals : decimals;
        // Rounding half away from zero at the wanted decimal through an integer, so that 2.5 gives 3 and
        // 1.005 (binary 1.00499...) gives 1.00.
        double p = 1.0, q = 1.0;
        for (int32 k = 0; k < n; k++)
        {
            p *= 10.0;
            q *= 0.1;
        }
        double r = value * p;
        r = r >= 0 ? r + 0.5 : r - 0.5;
        if (r > -2147483649.0 && r < 2147483648.0)
            std::snprintf (text, sizeof (text), "%.*f", n, static_cast<int32> (r) * q);
        else if (r > -9223372036854775808.0 && r < 9223372036854775808.0)
            std::snprintf (text, sizeof (text), "%.*f", n, static_cast<double> (static_cast<int64> (r)) * q);
        else
            std::snprintf (text, sizeof (text), "%.*f", n, value);
    }
    return appendCString (Encoding::kASCII, text, -1);
}

tresult UnicodeString::appendFormat (IString* format, const Variant* values, int32 count)
{
    const UnicodeString* pattern = fromString (format);
    if (!format)
        return kInvalidArgument;
    if (!pattern || pattern->textLength == 0)
        return kResultOk;
    // Built apart and appended only when the whole format was filled.
    UnicodeString formatted;
    FormatWriter writer (formatted, values, count);
    if (!parseFormat (pattern->store, pattern->textLength, writer) || !writer.flush ())
        return kResultFalse;
    return appendUnits (formatted.store, formatted.textLength);
}

} // namespace Tyx
