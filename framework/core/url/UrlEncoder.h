#pragma once

#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

namespace Tyx {

class IStringDictionary;
class ICStringDictionary;

/// The percent-encoding codec of URLs and web forms. Texts are turned into bytes in the codec's encoding;
/// every byte other than an ASCII letter, a digit or (in URL mode) "-", ".", "_", "~" is written as "%" and two
/// upper-case hexadecimal digits, and form mode writes a space as "+".
///
/// Decoding reads digits of either case, turns "+" into a space, and keeps an escape that is not one ("%4G",
/// a "%" near the end of the text) as the text it is; "%00" is kept too, since no text can hold a zero byte.
/// Decoded bytes that are not valid in the encoding become U+FFFD, as in browsers.
class UrlEncoder
{
public:
    enum Mode : int32
    {
        kUrlMode = 0,       ///< RFC 3986: letters, digits and "-._~" stay as they are
        kFormMode = 1       ///< HTML forms: letters and digits stay, a space becomes "+"
    };

    /// Any non-zero mode is form mode. An encoding that has no 8-bit form (the UTF-16 ones) or is unknown
    /// counts as UTF-8.
    explicit UrlEncoder (int32 mode = kUrlMode, int32 encoding = Encoding::kUTF8);

    int32 getMode () const { return mode; }
    int32 getEncoding () const { return encoding; }

    /// Every byte of the text in the codec's encoding, escaped. A character the encoding lacks is sent as
    /// "?"; a lone UTF-16 surrogate is sent as U+FFFD.
    String encode (const String& text) const;
    MutableCString encode (const CString& text) const;                 ///< the bytes as they are, escaped
    MutableCString encode (const char* text) const { return encode (CString (text)); }

    /// The escaped text read back in the codec's encoding.
    String decode (const String& text) const;
    MutableCString decode (const CString& text) const;                 ///< the unescaped bytes
    MutableCString decode (const char* text) const { return decode (CString (text)); }

    /// Each non-empty "/"-separated segment encoded; a leading "/" kept, a trailing one kept when the path is
    /// longer than "/".
    String encodePath (const String& path) const;
    MutableCString encodePath (const CString& path) const;
    MutableCString encodePath (const char* path) const { return encodePath (CString (path)); }
    String decodePath (const String& path) const;                      ///< the same with decode per segment
    MutableCString decodePath (const CString& path) const;
    MutableCString decodePath (const char* path) const { return decodePath (CString (path)); }

    /// key "=" value pairs, each side encoded, joined with "&" in dictionary order; empty for no pairs.
    String encodeParameters (const IStringDictionary& parameters) const;
    MutableCString encodeParameters (const ICStringDictionary& parameters) const;

    /// Empties the dictionary, then appends the pairs of the text: pieces between "&" are "key=value" (split at
    /// the first "="), each side decoded. Empty pieces, pieces without "=" and pieces with an empty key are
    /// dropped; an empty value is kept.
    void decodeParameters (const String& text, IStringDictionary& parameters) const;
    void decodeParameters (const CString& text, ICStringDictionary& parameters) const;

    static char hexDigit (int32 value);         ///< "0"-"9", "A"-"F" for 0-15; 0 for any other value
    static int32 hexValue (int32 c);            ///< 0-15 for "0"-"9", "A"-"F", "a"-"f"; -1 for anything else
    static bool isUnreserved (int32 c);         ///< an ASCII letter, a digit, "-", ".", "_" or "~"

private:
    int32 mode;
    int32 encoding;
};

} // namespace Tyx
