#pragma once

#include "tyx/strings/ICString.h"
#include "tyx/strings/IString.h"

#include <cstring>

namespace Tyx {

class MutableCString;
class String;

/// A zero-terminated 8-bit text that somebody else keeps alive: a literal, or the characters of a buffer
/// (an interned constant, a MutableCString) that this value holds a reference to. Copying never copies text.
/// A null text reads as the empty text "".
class CString
{
public:
    constexpr CString (const char* text = nullptr) : theText (text) {}     ///< keeps the pointer; copies nothing
    CString (const CString& other);                                         ///< shares the other's text and buffer
    CString& operator= (const CString& other);
    ~CString ();                                                            ///< releases the buffer

    const char* str () const { return theText ? theText : ""; }           ///< never null
    operator const char* () const { return str (); }
    int32 length () const;                                                  ///< bytes before the terminating 0
    bool isEmpty () const { return !theText || !*theText; }
    char at (int32 index) const;                                            ///< 0 outside the text

    /// count bytes from index (count -1 = to the end); empty for an index outside the text.
    MutableCString subString (int32 index, int32 count = -1) const;
    /// Clears `result` and converts the whole text from the encoding into it; true on success.
    bool toString (String& result, int32 encoding = Encoding::kASCII) const;
    int32 getHashCode () const;                                             ///< HashCString of the text

    /// -1, 0 or 1 by byte value; two empty texts are equal however they are held.
    int32 compare (const CString& other, bool caseSensitive = true) const;
    bool operator== (const CString& other) const { return compare (other) == 0; }
    bool operator!= (const CString& other) const { return compare (other) != 0; }
    bool operator< (const CString& other) const { return compare (other) < 0; }
    bool operator== (const char* other) const { return std::strcmp (str (), other ? other : "") == 0; }
    bool operator!= (const char* other) const { return !(*this == other); }

    ICString* getBuffer () const { return buffer; }                        ///< borrowed; null for a plain literal

    /// The line end of a line format: 1 "\r\n", 2 "\r", anything else "\n".
    static const CString& getLineEnd (int32 lineFormat);

    static const CString kEmpty;                                            ///< no text, no buffer

protected:
    friend class MutableCString;

    const char* theText = nullptr;
    ICString* buffer = nullptr;                                             ///< one reference held, or null

    void shareBuffer (ICString* other);                                     ///< holds `other` in place of the current buffer
};

/// An 8-bit text in a private, copy-on-write buffer (an ICString made by CreateMutableCString).
/// Copies share the buffer until one of them changes; a change copies a shared buffer first.
/// A change that runs out of memory (or would pass 2^31 - 17 bytes) leaves the text as it was.
class MutableCString : public CString
{
public:
    MutableCString () = default;
    MutableCString (const char* text);                                      ///< a private copy (nothing for null or "")
    MutableCString (const CString& other);                                  ///< shares its buffer; copies a bufferless text
    MutableCString (const MutableCString& other);                           ///< shares its buffer
    explicit MutableCString (const String& text, int32 encoding = Encoding::kASCII); ///< the String's text converted

    MutableCString& operator= (const char* text);
    MutableCString& operator= (const CString& other);
    MutableCString& operator= (const MutableCString& other);
    MutableCString& operator= (const String& text);                         ///< converted as ASCII

    /// Appends a String converted to the encoding (room for 4 bytes a unit in UTF-8, 1 otherwise).
    MutableCString& append (const String& text, int32 encoding);
    MutableCString& operator+= (const String& text) { return append (text, Encoding::kASCII); }
    /// Appends count bytes (count < 0: up to the terminating 0); stops early at a 0 byte.
    MutableCString& append (const char* text, int32 count = -1);
    MutableCString& operator+= (const char* text) { return append (text, -1); }
    MutableCString& append (char c) { return append (&c, 1); }
    /// Appends printf-style text (at most 4095 bytes).
    MutableCString& appendFormat (const char* format, ...) __attribute__ ((format (printf, 2, 3)));

    MutableCString& truncate (int32 length);                                ///< nothing unless length is inside the text
    MutableCString& replace (char search, char replacement);               ///< every occurrence
    MutableCString& toLowercase ();                                         ///< ASCII letters only
    MutableCString& toUppercase ();                                         ///< ASCII letters only
    MutableCString& empty ();                                               ///< drops the buffer; the text becomes ""

private:
    [[nodiscard]] bool makePrivate ();                                      ///< a buffer of its own; false when out of memory
    bool grow (int64 length);                                               ///< room for a text of length bytes (private first)
    void copyText (const char* text);                                       ///< a fresh private copy
    void assignFrom (const CString& other);
};

} // namespace Tyx
