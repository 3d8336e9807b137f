#pragma once

#include "tyx/base/Variant.h"
#include "tyx/strings/IString.h"

#include <atomic>
#include <type_traits>

namespace Tyx {

/// A UTF-16 text held by value: a copy-on-write handle on an IString.
///
/// A copy shares the text (one atomic increment); the first change of a shared text clones it, so texts held
/// elsewhere (interned constants, the shared empty string, other Strings) never change through a String.
/// A String that made its text (or found it unshared) remembers that it is the only holder until it hands the
/// text out (a copy, getText), so that a run of changes pays for the sharing test once, not per change. A text
/// pointer borrowed with getText is for use before the String's next change, as always: retaining it later
/// does not make the String share it.
/// A String never holds null: the default one holds the library's shared empty string.
/// Ranges outside the text are clamped; an empty search text finds and replaces nothing.
class String
{
public:
    String ();                                          ///< the empty text
    String (IString* text);                             ///< retains the text; null is the empty text
    String (const char* asciiText);                     ///< a zero-terminated ASCII text (null is empty)
    String (const uchar* text);                         ///< zero-terminated UTF-16 units (null is empty)
    String (const String& text, int32 count);          ///< the text repeated count times
    String (const String& other) : text (other.handOut ()) { text->retain (); }  ///< shares the other's text
    String (String&& other) noexcept;                   ///< takes the other's text; the other becomes empty
    ~String () { text->release (); }

    String& operator= (const String& other);            ///< shares the other's text
    String& operator= (String&& other) noexcept;        ///< swaps the texts
    String& operator= (const char* asciiText);          ///< replaces the text by an ASCII text
    String& operator= (const uchar* text);              ///< replaces the text by zero-terminated UTF-16 units

    // reading
    bool isEmpty () const { return text->isEmpty (); }                      ///< true for a text of length 0
    int32 length () const { return text->length (); }                       ///< number of UTF-16 units
    uchar at (int32 index) const;                                           ///< the unit, 0 outside the text
    uchar operator[] (int32 index) const { return at (index); }             ///< the unit, 0 outside the text
    bool copyTo (uchar* buffer, int32 size) const;                          ///< at most size - 1 units and a 0
    bool toCString (int32 encoding, char* buffer, int32 size) const;        ///< stops before what does not convert or fit
    bool toPascalString (int32 encoding, uint8* buffer, int32 size) const;  ///< a length byte and the bytes
    bool toASCII (char* buffer, int32 size) const;                          ///< toCString with Encoding::kASCII
    int32 compare (const String& other, bool caseSensitive = true) const    ///< -1, 0 or 1
    {
        return text->compare (other.text, caseSensitive ? 0 : IString::kIgnoreCase);
    }
    int32 index (const String& other, bool caseSensitive = true) const;     ///< first position of other, or -1
    int32 lastIndex (const String& other, bool caseSensitive = true) const; ///< last position of other, or -1
    bool contains (const String& other, bool caseSensitive = true) const { return index (other, caseSensitive) >= 0; } ///< other occurs in the text
    String subString (int32 start, int32 count = -1) const;                ///< count < 0 = to the end; clamped to the text
    IStringTokenizer* tokenize (const String& delimiters) const;           ///< the caller's new tokenizer, or null
    uint32 getHashCode () const { return text->hashCode (); }              ///< h = unit + h * 65599 over all units

    bool operator== (const String& other) const { return compare (other) == 0; }    ///< case-sensitive equality
    bool operator!= (const String& other) const { return compare (other) != 0; }    ///< case-sensitive inequality
    bool operator< (const String& other) const { return compare (other) < 0; }      ///< code-unit order
    bool operator== (const char* asciiText) const;                                   ///< equals an ASCII text
    bool operator!= (const char* asciiText) const { return !(*this == asciiText); }            ///< differs from an ASCII text

    // changing (each returns the String unless a result is named)
    String& clear ();                                                       ///< holds the shared empty string again
    String& append (const String& other)                                    ///< the other's text at the end
    {
        // A sole holder appends at once (an empty other appends nothing); a shared text is cloned only for a
        // change that does something.
        if (isSoleHolder () || (!other.isEmpty () && makeSoleHolder ()))
            text->append (other.text);
        return *this;
    }
    String& operator+= (const String& other) { return append (other); }     ///< the other's text at the end
    String& appendChars (const uchar* chars, int32 count = -1);             ///< count -1 = up to a 0; nothing for 0
    String& appendASCII (const char* text, int32 count = -1);               ///< count -1 = up to a 0
    bool appendCString (int32 encoding, const char* text, int32 count = -1); ///< true when the encoding is known
    String& appendPascalString (int32 encoding, const uint8* text);         ///< a length byte and the bytes
    String& appendPlatformString (IString* platformString);                 ///< null is ignored
    String& appendRepeated (const String& other, int32 count);              ///< the other's text count times
    String& assign (const uchar* chars, int32 count = -1);                  ///< replaces the text
    String& insert (int32 index, const String& other);                      ///< index clamped to the text
    String& remove (int32 index, int32 count);                              ///< range clamped to the text
    String& truncate (int32 length);                                        ///< nothing unless shorter than the text
    String& trimWhitespace ();                                              ///< white space at both ends
    String& toUppercase ();                                                 ///< root-locale case mapping
    String& toLowercase ();                                                 ///< root-locale case mapping
    String& capitalize ();                                                  ///< root-locale title case
    int32 replace (const String& search, const String& replacement, bool caseSensitive = true); ///< number of replacements

    // numbers and formats
    bool getFloatValue (double& value) const;                               ///< true when a number was read ("," as ".")
    bool getIntValue (int64& value) const;                                  ///< true when a decimal number was read
    bool getHexValue (int64& value) const;                                  ///< true when a hexadecimal number was read
    int32 scanFormat (const String& format, Variant* values, int32 count) const; ///< number of values stored
    String& appendIntValue (int64 value, int32 width = -1);                 ///< zero-padded to width when above 0
    String& appendIntValue (int32 value, int32 width = -1) { return appendIntValue (static_cast<int64> (value), width); } ///< sign-extended
    String& appendHexValue (int64 value, int32 width = -1);                 ///< upper-case digits, zero-padded
    String& appendHexValue (int32 value, int32 width = -1) { return appendHexValue (static_cast<int64> (value), width); } ///< sign-extended
    String& appendFloatValue (double value, int32 decimals = -1);           ///< decimals < 0: all digits
    String& appendFloatValue (float value, int32 decimals = -1) { return appendFloatValue (static_cast<double> (value), decimals); } ///< widened

    /// Fills the placeholders of a format ("%(1)", "%int(2:3)", "%%") from an array of values; all or nothing.
    /// A template so that a literal 0 as first value picks the one-value form, not a null array.
    template <class P>
        requires std::is_same_v<P, Variant*> || std::is_same_v<P, const Variant*>
    String& appendFormat (const String& format, P values, int32 count)
    {
        return appendFormatValues (format, values, count);
    }
    String& appendFormat (const String& format, const Variant& v1);                        ///< one value
    String& appendFormat (const String& format, const Variant& v1, const Variant& v2);     ///< two values
    String& appendFormat (const String& format, const Variant& v1, const Variant& v2, const Variant& v3); ///< three values
    String& appendFormat (const String& format, const Variant& v1, const Variant& v2, const Variant& v3,
                          const Variant& v4);                                              ///< four values
    String& appendFormatValues (const String& format, const Variant* values, int32 count); ///< the array form

    /// A shared line end: 1 "\r\n", 2 "\r", anything else "\n".
    static const String& lineEnd (int32 lineFormat);

    IString* getText () const { return handOut (); }    ///< the held text, never null; not retained for the caller

private:
    friend class StringUnits;                           // the library's in-place reader: borrows without handing out

    IString* text;                                      ///< one reference held; never null
    /// This String's reference is the text's only one, so a change needs no sharing test. Atomic only so that
    /// Strings read by several threads at once (shared constants) may each hand the text out.
    mutable std::atomic<bool> soleHolder {false};

    [[nodiscard]] bool detach () { return isSoleHolder () || makeSoleHolder (); } ///< makes the text private; false when that failed
    [[nodiscard]] bool makeSoleHolder ();               ///< detach for a text not known to be private
    void take (IString* newText, bool sole);            ///< adopts a reference (null: the empty text, not sole)
    bool isSoleHolder () const { return soleHolder.load (std::memory_order_relaxed); }
    IString* handOut () const                           ///< the text, which others may now hold too
    {
        if (isSoleHolder ())
            soleHolder.store (false, std::memory_order_relaxed);
        return text;
    }
};

static_assert (sizeof (String) == 2 * sizeof (void*));

} // namespace Tyx
