// The String value class. It is part of the framework base, compiled into the text library and into the
// program alike, so it reaches texts only through IString and the library's exported functions: a new text
// is always a clone of an existing one (at first, of the shared empty string).

#include "tyx/strings/String.h"
#include "tyx/base/Debug.h"
#include "tyx/TextLib.h"

#include <utility>

namespace Tyx {

namespace {

// Each String holds a reference of its own to the shared empty text. That reference is given up
// when take replaces the text.
IString* retainedEmptyString ()
{
    IString* empty = GetEmptyString ();
    empty->retain ();
    return empty;
}

/// The IFormattedString of a text, released with the holder.
class Formatted
{
public:
    // A successful queryInterface hands over a reference, which the destructor releases. A text
    // without the interface leaves formatted null, so the scanners below answer false and the
    // appenders do nothing.
    explicit Formatted (IString* text)
    {
        void* object = nullptr;
        if (text->queryInterface (IFormattedString::iid, &object) == kResultOk)
            formatted = static_cast<IFormattedString*> (object);
    }
    ~Formatted ()
    {
        if (formatted)
            formatted->release ();
    }
    Formatted (const Formatted&) = delete;
    Formatted& operator= (const Formatted&) = delete;

    IFormattedString* operator-> () const { return formatted; }
    explicit operator bool () const { return formatted != nullptr; }

private:
    IFormattedString* formatted = nullptr;
};

} // namespace

//------------------------------------------------------------------------------------------------------------
// comparison

bool String::operator== (const char* asciiText) const
{
    // Names are compared with literals many times over (element names while a theme or a document is read):
    // plain ASCII is matched unit by unit without making a text. Bytes above 0x7F go through the conversion,
    // whose answer for them is the one callers have always had.
    if (!asciiText)
        return isEmpty ();
    // The first byte at or above 0x80 stops the count and switches to a full comparison. For pure
    // ASCII the count ends as the literal's length.
    size_t count = 0;
    for (; asciiText[count] != 0; count++)
        if (static_cast<unsigned char> (asciiText[count]) >= 0x80)
            return compare (String (asciiText)) == 0;
    // A length mismatch answers at once: "ab" against a 3-unit text gives count 2 ≠ 3, so the
    // result is false without reading any unit.
    if (count != static_cast<size_t> (length ()))
        return false;
    for (size_t i = 0; i < count; i++)
        if (text->charAt (static_cast<int32> (i)) != static_cast<unsigned char> (asciiText[i]))
            return false;
    return true;
}

//------------------------------------------------------------------------------------------------------------
// construction

String::String ()
: text (retainedEmptyString ())
{
}

// A null argument falls back to the shared empty text. Both cases are retained, so the caller
// keeps its own reference.
String::String (IString* string)
: text (string ? string : GetEmptyString ())
{
    text->retain ();
}

// Starting from the retained empty text, appendCString goes through detach before any write. An
// empty or null literal leaves the shared empty text in place.
String::String (const char* asciiText)
: text (retainedEmptyString ())
{
    if (asciiText && *asciiText)
        appendCString (Encoding::kASCII, asciiText, -1);
}

String::String (const uchar* chars)
: text (retainedEmptyString ())
{
    if (chars && *chars)
        assign (chars, -1);
}

String::String (const String& piece, int32 count)
: text (retainedEmptyString ())
{
    // A count of zero or less, or an empty piece, leaves the empty text.
    appendRepeated (piece, count);
}

String::String (String&& other) noexcept
: text (other.text),
  soleHolder (other.isSoleHolder ())
{
    // The source gets a retained empty text, so every String always holds a reference it can
    // release.
    other.text = retainedEmptyString ();
    other.soleHolder.store (false, std::memory_order_relaxed);
}

String& String::operator= (const String& other)
{
    // Assigning a String that already shares this text changes nothing and keeps the sole-holder
    // flag.
    if (text != other.text)
    {
        // The new reference is taken before the old one is dropped. Afterwards at least two
        // Strings share the text, hence the flag is cleared.
        other.handOut ()->retain ();
        text->release ();
        text = other.text;
        soleHolder.store (false, std::memory_order_relaxed);
    }
    return *this;
}

String& String::operator= (String&& other) noexcept
{
    // The texts are exchanged, and each sole-holder flag moves with its text.
    std::swap (text, other.text);
    const bool sole = isSoleHolder ();
    soleHolder.store (other.isSoleHolder (), std::memory_order_relaxed);
    other.soleHolder.store (sole, std::memory_order_relaxed);
    return *this;
}

String& String::operator= (const char* asciiText)
{
    clear ();
    if (asciiText && *asciiText)
        appendCString (Encoding::kASCII, asciiText, -1);
    return *this;
}

String& String::operator= (const uchar* chars)
{
    clear ();
    if (chars && *chars)
        assign (chars, -1);
    return *this;
}

// take adopts the reference it is given without retaining it, and releases the old text only after
// the field is updated. A null text becomes a retained empty one, which is never marked sole.
void String::take (IString* newText, bool sole)
{
    IString* old = text;
    text = newText ? newText : retainedEmptyString ();
    soleHolder.store (newText && sole, std::memory_order_relaxed);
    old->release ();
}

// Answers false only when a clone is needed and fails; the text is then left unchanged.
bool String::makeSoleHolder ()
{
    // The shared empty string is shared by definition: no need to ask its busy count.
    if (text != GetEmptyString ())
    {
        // A count of 2 after our retain means this String is the only holder: change the text in place.
        if (text->retain () == 2)
        {
            // Our extra reference is dropped again, so the count returns to 1.
            text->release ();
            soleHolder.store (true, std::memory_order_relaxed);
            return true;
        }
        text->release ();
    }
    // A shared or empty text is replaced by a clone, whose single reference take adopts and marks
    // sole.
    IString* copy = text->clone ();
    if (!copy)
        return false;
    take (copy, true);
    return true;
}

//------------------------------------------------------------------------------------------------------------
// reading

uchar String::at (int32 index) const
{
    return text->charAt (index);
}

bool String::copyTo (uchar* buffer, int32 size) const
{
    return text->copyTo (buffer, size) == kResultOk;
}

bool String::toCString (int32 encoding, char* buffer, int32 size) const
{
    return text->toCString (encoding, buffer, size) == kResultOk;
}

bool String::toPascalString (int32 encoding, uint8* buffer, int32 size) const
{
    return text->toPascalString (encoding, buffer, size) == kResultOk;
}

bool String::toASCII (char* buffer, int32 size) const
{
    return toCString (Encoding::kASCII, buffer, size);
}

int32 String::index (const String& other, bool caseSensitive) const
{
    return text->index (other.text, caseSensitive ? 0 : IString::kIgnoreCase);
}

int32 String::lastIndex (const String& other, bool caseSensitive) const
{
    return text->index (other.text, (caseSensitive ? 0 : IString::kIgnoreCase) | IString::kBackwards);
}

String String::subString (int32 start, int32 count) const
{
    String result;
    // The reference returned by the text's subString is adopted without a retain.
    result.take (text->subString (start, count), true);
    return result;
}

IStringTokenizer* String::tokenize (const String& delimiters) const
{
    return text->tokenize (delimiters.text);
}

//------------------------------------------------------------------------------------------------------------
// changing

String& String::clear ()
{
    // take does not retain, so the empty text is retained first. A String that already holds it
    // keeps it untouched.
    IString* empty = GetEmptyString ();
    if (text != empty)
    {
        empty->retain ();
        take (empty, false);
    }
    return *this;
}

String& String::appendChars (const uchar* chars, int32 count)
{
    // Null, zero-count and empty input return before detach is called.
    if (chars && count != 0 && chars[0] != 0 && detach ())
        text->appendChars (chars, count);
    return *this;
}

String& String::appendASCII (const char* asciiText, int32 count)
{
    appendCString (Encoding::kASCII, asciiText, count);
    return *this;
}

bool String::appendCString (int32 encoding, const char* bytes, int32 count)
{
    // An empty append still reaches the text, but through the current one without calling detach
    // first.
    if (!bytes || bytes[0] == 0 || count == 0)
        return text->appendCString (encoding, nullptr, 0) == kResultOk;    // the encoding is still checked
    if (!detach ())
        return false;
    return text->appendCString (encoding, bytes, count) == kResultOk;
}

String& String::appendPascalString (int32 encoding, const uint8* bytes)
{
    if (bytes && bytes[0] != 0 && detach ())
        text->appendPascalString (encoding, bytes);
    return *this;
}

String& String::appendPlatformString (IString* platformString)
{
    if (platformString && !platformString->isEmpty () && detach ())
        text->appendPlatformString (platformString);
    return *this;
}

String& String::appendRepeated (const String& other, int32 count)
{
    if (count > 0 && !other.isEmpty () && detach ())
        text->appendRepeated (other.text, count);
    return *this;
}

String& String::assign (const uchar* chars, int32 count)
{
    if (!chars || count == 0 || chars[0] == 0)
        return clear ();
    if (detach ())
        text->assign (chars, count);
    return *this;
}

String& String::insert (int32 index, const String& other)
{
    if (!other.isEmpty () && detach ())
        text->insert (index, other.text);
    return *this;
}

String& String::remove (int32 index, int32 count)
{
    if (count != 0 && !isEmpty () && detach ())
        text->remove (index, count);
    return *this;
}

String& String::truncate (int32 newLength)
{
    // A negative length or one not below the current length leaves the text as it is.
    if (newLength >= 0 && newLength < length () && detach ())
        text->truncate (newLength);
    return *this;
}

String& String::trimWhitespace ()
{
    if (!isEmpty () && detach ())
        text->trimWhitespace ();
    return *this;
}

String& String::toUppercase ()
{
    if (!isEmpty () && detach ())
        text->toUppercase ();
    return *this;
}

String& String::toLowercase ()
{
    if (!isEmpty () && detach ())
        text->toLowercase ();
    return *this;
}

String& String::capitalize ()
{
    if (!isEmpty () && detach ())
        text->capitalize ();
    return *this;
}

// Answers the number the text's replace reports, or 0 when nothing matches or detach fails.
int32 String::replace (const String& search, const String& replacement, bool caseSensitive)
{
    // Nothing to find: the text stays shared.
    if (isEmpty () || search.isEmpty () || text->index (search.text, caseSensitive ? 0 : IString::kIgnoreCase) < 0)
        return 0;
    // detach runs only once a match is known.
    if (!detach ())
        return 0;
    return text->replace (search.text, replacement.text, caseSensitive ? 0 : IString::kIgnoreCase);
}

//------------------------------------------------------------------------------------------------------------
// numbers and formats

bool String::getFloatValue (double& value) const
{
    Formatted formatted (text);
    // The output is zeroed first, so it reads 0 when the text has no formatted interface.
    value = 0.0;
    return formatted && formatted->scanFloat (value) == kResultOk;
}

bool String::getIntValue (int64& value) const
{
    Formatted formatted (text);
    value = 0;
    return formatted && formatted->scanInt (value) == kResultOk;
}

bool String::getHexValue (int64& value) const
{
    Formatted formatted (text);
    value = 0;
    return formatted && formatted->scanHex (value) == kResultOk;
}

int32 String::scanFormat (const String& format, Variant* values, int32 count) const
{
    Formatted formatted (text);
    return formatted ? formatted->scanFormat (format.text, values, count) : 0;
}

String& String::appendIntValue (int64 value, int32 width)
{
    if (detach ())
    {
        // The Formatted holder lives only inside this if, so its reference is released before the
        // return.
        if (Formatted formatted {text})
            formatted->appendInt (value, width);
    }
    return *this;
}

String& String::appendHexValue (int64 value, int32 width)
{
    if (detach ())
    {
        if (Formatted formatted {text})
            formatted->appendHex (value, width);
    }
    return *this;
}

String& String::appendFloatValue (double value, int32 decimals)
{
    if (detach ())
    {
        if (Formatted formatted {text})
            formatted->appendFloat (value, decimals);
    }
    return *this;
}

String& String::appendFormatValues (const String& format, const Variant* values, int32 count)
{
    if (format.isEmpty ())
        return *this;
    if (detach ())
    {
        if (Formatted formatted {text})
            formatted->appendFormat (format.text, values, count);
    }
    return *this;
}

// Each overload packs its arguments into an array and hands the count to appendFormatValues. An
// empty format returns without calling detach.
String& String::appendFormat (const String& format, const Variant& v1)
{
    // The copies take references of their own where the arguments hold theirs (Variant copies do).
    const Variant values[] = {v1};
    return appendFormatValues (format, values, 1);
}

String& String::appendFormat (const String& format, const Variant& v1, const Variant& v2)
{
    const Variant values[] = {v1, v2};
    return appendFormatValues (format, values, 2);
}

String& String::appendFormat (const String& format, const Variant& v1, const Variant& v2, const Variant& v3)
{
    const Variant values[] = {v1, v2, v3};
    return appendFormatValues (format, values, 3);
}

String& String::appendFormat (const String& format, const Variant& v1, const Variant& v2, const Variant& v3,
                              const Variant& v4)
{
    const Variant values[] = {v1, v2, v3, v4};
    return appendFormatValues (format, values, 4);
}

const String& String::lineEnd (int32 lineFormat)
{
    // The three texts are built once, on the first call, and shared by every caller afterwards.
    static const String crlf ("\r\n");
    static const String cr ("\r");
    static const String lf ("\n");
    // Format 1 is CR LF and 2 is CR. Every other value, 0 and negatives included, gives LF.
    switch (lineFormat)
    {
    case 1:
        return crlf;
    case 2:
        return cr;
    default:
        return lf;
    }
}

//------------------------------------------------------------------------------------------------------------

void debugPrintLine (const String& text)
{
    // When toASCII fails for any reason the text's toCString reports, the line is printed empty
    // rather than with leftover bytes.
    char ascii[2048];
    if (!text.toASCII (ascii, sizeof (ascii)))
        ascii[0] = 0;
    debugPrintLine (ascii);
}

} // namespace Tyx
