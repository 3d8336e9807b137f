/*
 * Implements CString, a char text that may share a reference-counted ICString buffer, and
 * MutableCString, which edits that text copy-on-write. Copies share the buffer and retain it. A
 * changing method first calls makePrivate, which clones the buffer when someone else holds it;
 * grow then resizes it, and theText is refreshed from buffer->text() after each change. A CString
 * without a buffer is copied into a new buffer when assigned to a MutableCString. Lengths are
 * limited to kMaxLength, and an allocation that fails leaves the text as it was.
 */
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"
#include "tyx/TextLib.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Tyx {

namespace {

// Texts longer than this cannot be described by the 32-bit lengths of ICString.
constexpr int64 kMaxLength = INT32_MAX - 17;

// ASCII-only folding without locale; every byte outside A–Z and a–z, non-ASCII included, stays
// unchanged.
char asciiLower (char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char> (c - 'A' + 'a') : c;
}

char asciiUpper (char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char> (c - 'a' + 'A') : c;
}

} // namespace

//************************************************************************************************
// CString
//************************************************************************************************

const CString CString::kEmpty;

// The copy points at the same text; the retain keeps the shared buffer alive for both strings.
CString::CString (const CString& other)
: theText (other.theText),
  buffer (other.buffer)
{
    if (buffer)
        buffer->retain ();
}

CString& CString::operator= (const CString& other)
{
    if (this != &other)
    {
        shareBuffer (other.buffer);
        theText = other.theText;
    }
    return *this;
}

CString::~CString ()
{
    if (buffer)
        buffer->release ();
}

// Retaining before releasing keeps the buffer alive when other is the buffer already held.
void CString::shareBuffer (ICString* other)
{
    if (other)
        other->retain ();
    if (buffer)
        buffer->release ();
    buffer = other;
}

// strlen runs on each call, so length costs time proportional to the text; it is clamped to
// INT32_MAX.
int32 CString::length () const
{
    if (!theText)
        return 0;
    std::size_t n = std::strlen (theText);
    return n > static_cast<std::size_t> (INT32_MAX) ? INT32_MAX : static_cast<int32> (n);
}

char CString::at (int32 index) const
{
    if (index < 0 || index >= length ())
        return 0;
    return theText[index];
}

// A negative count or one past the end takes the rest. For "hello", index 1 with count 10 gives
// remaining 4, which is "ello".
MutableCString CString::subString (int32 index, int32 count) const
{
    MutableCString result;
    int32 total = length ();
    if (index < 0 || index >= total || count == 0)
        return result;
    int32 remaining = total - index;
    if (count < 0 || count > remaining)
        count = remaining;
    result.append (theText + index, count);
    return result;
}

bool CString::toString (String& result, int32 encoding) const
{
    result.clear ();
    return result.appendCString (encoding, str (), -1);
}

int32 CString::getHashCode () const
{
    return HashCString (str ());
}

// The same pointer, as with a shared buffer, is equal at once. The case-blind path compares bytes
// as unsigned after ASCII folding, and each result is reduced to -1, 0 or 1.
int32 CString::compare (const CString& other, bool caseSensitive) const
{
    const char* a = str ();
    const char* b = other.str ();
    if (a == b)
        return 0;
    int result;
    if (caseSensitive)
        result = std::strcmp (a, b);
    else
    {
        auto* p = reinterpret_cast<const unsigned char*> (a);
        auto* q = reinterpret_cast<const unsigned char*> (b);
        while (*p && asciiLower (static_cast<char> (*p)) == asciiLower (static_cast<char> (*q)))
            p++, q++;
        result = static_cast<unsigned char> (asciiLower (static_cast<char> (*p)))
                 - static_cast<unsigned char> (asciiLower (static_cast<char> (*q)));
    }
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// lineFormat 1 gives "\r\n", 2 gives "\r", and any other value gives "\n"; the strings are built
// on first use.
const CString& CString::getLineEnd (int32 lineFormat)
{
    static const CString crlf ("\r\n");
    static const CString cr ("\r");
    static const CString lf ("\n");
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

//************************************************************************************************
// MutableCString
//************************************************************************************************

MutableCString::MutableCString (const char* text)
{
    copyText (text);
}

MutableCString::MutableCString (const CString& other)
: CString ()
{
    assignFrom (other);
}

MutableCString::MutableCString (const MutableCString& other)
: CString ()
{
    assignFrom (other);
}

MutableCString::MutableCString (const String& text, int32 encoding)
{
    if (!text.isEmpty ())
        append (text, encoding);
}

MutableCString& MutableCString::operator= (const char* text)
{
    // The text may point into this string's own buffer: copy before letting the buffer go.
    MutableCString copy (text);
    if (copy.isEmpty () && text && *text)
        return *this;   // out of memory: the text stays as it was
    assignFrom (copy);
    return *this;
}

MutableCString& MutableCString::operator= (const CString& other)
{
    if (this != &other)
        assignFrom (other);
    return *this;
}

MutableCString& MutableCString::operator= (const MutableCString& other)
{
    if (this != &other)
        assignFrom (other);
    return *this;
}

// The String is converted as ASCII, unlike the constructor, which takes an encoding.
MutableCString& MutableCString::operator= (const String& text)
{
    empty ();
    if (!text.isEmpty ())
        append (text, Encoding::kASCII);
    return *this;
}

// A buffered source is shared rather than copied.
void MutableCString::assignFrom (const CString& other)
{
    if (other.buffer)
    {
        shareBuffer (other.buffer);
        theText = other.theText;
    }
    else
        copyText (other.theText);
}

void MutableCString::copyText (const char* text)
{
    if (text && *text)
    {
        if (ICString* copy = CreateMutableCString (text))
        {
            if (buffer)
                buffer->release ();
            buffer = copy;
            theText = copy->text ();
        }
        return;     // out of memory: the text stays as it was
    }
    empty ();
}

// Without a buffer, one is made from theText. With one, a retain count of 2 means only this string
// holds it; otherwise the probe reference is dropped, the buffer is cloned, and this string's
// reference on the shared original is released.
bool MutableCString::makePrivate ()
{
    if (!buffer)
    {
        ICString* created = CreateMutableCString (theText);
        if (!created)
            return false;
        buffer = created;
        theText = created->text ();
        return true;
    }
    // Nobody else holds the buffer when the extra reference is the second one.
    if (buffer->retain () == 2)
    {
        buffer->release ();
        return true;
    }
    buffer->release ();
    ICString* copy = buffer->clone ();
    if (!copy)
        return false;
    buffer->release ();
    buffer = copy;
    theText = copy->text ();
    return true;
}

// Refused for negative lengths or beyond kMaxLength. A failed makePrivate or resize leaves the
// text as it was, and callers then append nothing.
bool MutableCString::grow (int64 newLength)
{
    if (newLength < 0 || newLength > kMaxLength)
        return false;
    if (!makePrivate ())
        return false;
    bool hadText = buffer->text () != nullptr;
    if (!buffer->resize (static_cast<int32> (newLength)))
        return false;
    theText = buffer->text ();
    // A buffer that had no characters yet gets a terminated, empty text to append to.
    if (!hadText && theText)
        buffer->text ()[0] = 0;
    return true;
}

// Room allows four bytes per unit for UTF-8 and one otherwise. Three units in UTF-8 grow the
// buffer by 12 and hand toCString 13 bytes, the extra one for the terminator.
MutableCString& MutableCString::append (const String& text, int32 encoding)
{
    if (text.isEmpty ())
        return *this;
    int64 room = static_cast<int64> (text.length ()) * (encoding == Encoding::kUTF8 ? 4 : 1);
    int64 oldLength = length ();
    if (!grow (oldLength + room))
        return *this;
    char* target = buffer->text () + oldLength;
    if (!text.toCString (encoding, target, static_cast<int32> (room + 1)))
        *target = 0;    // a refused encoding appends nothing
    return *this;
}

// A negative count means up to the terminator; strnlen stops at a 0 that comes earlier within
// count.
MutableCString& MutableCString::append (const char* text, int32 count)
{
    if (!text || count == 0)
        return *this;
    // Only the bytes before a 0 would be visible; never read past it.
    std::size_t available = count < 0 ? std::strlen (text) : strnlen (text, static_cast<std::size_t> (count));
    if (available == 0)
        return *this;
    if (available > static_cast<std::size_t> (kMaxLength))
        return *this;

    int64 oldLength = length ();
    // The source may lie inside this string's own buffer, which growing may move.
    const char* own = theText;
    // For example, with "abc" and text at "abc" + 1, the offset is 1; after grow may have moved
    // the buffer, source is found again from that offset.
    bool inside = own && text >= own && text <= own + oldLength;
    std::ptrdiff_t offset = inside ? text - own : 0;

    if (!grow (oldLength + static_cast<int64> (available)))
        return *this;
    char* characters = buffer->text ();
    const char* source = inside ? characters + offset : text;
    std::memmove (characters + oldLength, source, available);
    characters[oldLength + static_cast<int64> (available)] = 0;
    return *this;
}

// vsnprintf cuts a longer result to 4095 characters, and a formatting error appends nothing.
MutableCString& MutableCString::appendFormat (const char* format, ...)
{
    if (!format)
        return *this;
    char text[4096];
    va_list arguments;
    va_start (arguments, format);
    int written = std::vsnprintf (text, sizeof (text), format, arguments);
    va_end (arguments);
    if (written <= 0)
        return *this;
    return append (text, -1);
}

// Only the terminator moves; the buffer keeps its size. A length at or beyond the current one
// changes nothing.
MutableCString& MutableCString::truncate (int32 newLength)
{
    if (newLength < 0 || newLength >= length ())
        return *this;
    if (makePrivate ())
        buffer->text ()[newLength] = 0;
    return *this;
}

MutableCString& MutableCString::replace (char search, char replacement)
{
    // The strchr test spares copying a shared buffer when no character would change.
    if (search == 0 || isEmpty () || !std::strchr (theText, search) || !makePrivate ())
        return *this;
    for (char* c = buffer->text (); *c; c++)
        if (*c == search)
            *c = replacement;
    return *this;
}

MutableCString& MutableCString::toLowercase ()
{
    if (isEmpty () || !makePrivate ())
        return *this;
    for (char* c = buffer->text (); *c; c++)
        *c = asciiLower (*c);
    return *this;
}

MutableCString& MutableCString::toUppercase ()
{
    if (isEmpty () || !makePrivate ())
        return *this;
    for (char* c = buffer->text (); *c; c++)
        *c = asciiUpper (*c);
    return *this;
}

MutableCString& MutableCString::empty ()
{
    if (buffer)
    {
        buffer->release ();
        buffer = nullptr;
    }
    theText = nullptr;
    return *this;
}

} // namespace Tyx
