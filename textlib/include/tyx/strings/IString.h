#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class String;
class Variant;
class UnicodeString;
class IStringTokenizer;

/// Text encodings are four-character codes: a 32-bit value whose bytes, most significant first, spell the code.
namespace Encoding {

/// The code spelled by four characters, first character in the most significant byte.
constexpr int32 fourCharCode (const char (&code)[5])
{
    return static_cast<int32> (static_cast<uint32> (static_cast<uint8> (code[0])) << 24
                               | static_cast<uint32> (static_cast<uint8> (code[1])) << 16
                               | static_cast<uint32> (static_cast<uint8> (code[2])) << 8
                               | static_cast<uint32> (static_cast<uint8> (code[3])));
}

inline constexpr int32 kASCII = fourCharCode ("ASCI");          ///< US-ASCII
inline constexpr int32 kLatin1 = fourCharCode ("Lat1");         ///< ISO-8859-1
inline constexpr int32 kWindowsLatin1 = fourCharCode ("ANSI");  ///< windows-1252
inline constexpr int32 kDOSLatinUS = fourCharCode ("C437");     ///< code page 437
inline constexpr int32 kMacRoman = fourCharCode ("MacR");       ///< Mac Roman
inline constexpr int32 kUTF8 = fourCharCode ("UTF8");           ///< UTF-8
inline constexpr int32 kUTF16LE = fourCharCode ("U16L");        ///< UTF-16 little-endian
inline constexpr int32 kUTF16BE = fourCharCode ("U16B");        ///< UTF-16 big-endian
inline constexpr int32 kSystem = fourCharCode ("Syst");         ///< the system's 8-bit encoding: Mac Roman

} // namespace Encoding

/// The units of a text handed out by IString::getChars; give it back with releaseChars.
struct CharBuffer
{
    uchar* chars = nullptr;     ///< zero-terminated UTF-16 units, or null for no text
    bool owned = false;         ///< allocated with tyx_malloc; releaseChars frees it
};

/// A UTF-16 text object. Counts and indexes are signed 32-bit, in UTF-16 units.
///
/// The "platform string" of this system is the library's own text object: getPlatformString answers
/// an IString for the same text (retained), and appendPlatformString appends one.
class IString : public IUnknown
{
public:
    /// Flags of compare, index and replace.
    enum Flags : int32
    {
        kIgnoreCase = 1 << 0,   ///< letters compare by their full case folding
        kBackwards = 1 << 1     ///< index: the last occurrence rather than the first
    };

    virtual bool isEmpty () const = 0;                                              ///< no text, or a text of length 0
    virtual int32 length () const = 0;                                              ///< number of UTF-16 units
    virtual uchar charAt (int32 index) const = 0;                                   ///< the unit, 0 outside the text
    virtual tresult getChars (CharBuffer& buffer) const = 0;                        ///< a zero-terminated copy (null without text)
    virtual tresult releaseChars (CharBuffer& buffer) const = 0;                    ///< frees an owned buffer and clears it
    virtual tresult copyTo (uchar* buffer, int32 size) const = 0;                   ///< at most size - 1 units and a 0
    virtual tresult toCString (int32 encoding, char* buffer, int32 size) const = 0; ///< stops before what does not convert or fit
    virtual tresult toPascalString (int32 encoding, uint8* buffer, int32 size) const = 0; ///< a length byte and the bytes
    virtual int32 compare (IString* other, int32 flags) const = 0;                  ///< -1, 0 or 1; null is the empty text
    virtual int32 index (IString* other, int32 flags) const = 0;                    ///< position of other or -1
    virtual IString* subString (int32 start, int32 count) const = 0;               ///< new text (count 1); count < 0 = to the end
    virtual IStringTokenizer* tokenize (IString* delimiters) const = 0;            ///< new tokenizer (count 1) or null
    virtual IString* clone () const = 0;                                            ///< new text (count 1) with a private copy
    virtual IString* getPlatformString () const = 0;                                ///< retained for the caller
    virtual void releasePlatformString (IString* platformString) const = 0;         ///< releases it; null is ignored
    virtual void* getTextCache () const = 0;                                        ///< always null in this library
    virtual uint32 hashCode () const = 0;                                           ///< h = unit + h * 65599 over all units
    virtual tresult assign (const uchar* chars, int32 count) = 0;                   ///< replaces the text; count -1 = up to a 0
    virtual tresult appendCString (int32 encoding, const char* text, int32 count) = 0; ///< count -1 = up to a 0
    virtual tresult appendPascalString (int32 encoding, const uint8* text) = 0;     ///< a length byte and the bytes
    virtual tresult appendChars (const uchar* chars, int32 count) = 0;              ///< count -1 = up to a 0
    virtual tresult append (IString* other) = 0;                                    ///< null is ignored
    virtual tresult appendRepeated (IString* other, int32 count) = 0;               ///< other's text count times
    virtual tresult appendPlatformString (IString* platformString) = 0;            ///< null is ignored
    virtual tresult insert (int32 index, IString* other) = 0;                       ///< index clamped to the text
    virtual tresult remove (int32 index, int32 count) = 0;                          ///< range clamped to the text
    virtual tresult truncate (int32 length) = 0;                                    ///< kInvalidArgument unless shorter
    virtual tresult trimWhitespace () = 0;                                          ///< white space at both ends
    virtual tresult toUppercase () = 0;                                             ///< root-locale case mapping
    virtual tresult toLowercase () = 0;                                             ///< root-locale case mapping
    virtual tresult capitalize () = 0;                                              ///< root-locale title case
    virtual int32 replace (IString* search, IString* replacement, int32 flags) = 0; ///< number of replacements

    static constexpr UIDBytes iid = uidFromText ("{75590d21-d91f-4dd0-b852-edfeb3da65d3}");
};

/// Number scanning and formatting of a text, and placeholder formats ("%(1)", "%int(2:3)") against Variants.
class IFormattedString : public IUnknown
{
public:
    virtual tresult scanFloat (double& value) const = 0;                            ///< 0 when a number was read; "," counts as "."
    virtual tresult scanInt (int64& value) const = 0;                               ///< 0 when a number was read
    virtual tresult scanHex (int64& value) const = 0;                               ///< 0 when a number was read
    virtual int32 scanFormat (IString* format, Variant* values, int32 count) const = 0; ///< number of values stored
    virtual tresult appendInt (int64 value, int32 width) = 0;                       ///< zero-padded to width when above 0
    virtual tresult appendHex (int64 value, int32 width) = 0;                       ///< upper-case digits, zero-padded
    virtual tresult appendFloat (double value, int32 decimals) = 0;                 ///< decimals < 0: all digits ("%.50g")
    virtual tresult appendFormat (IString* format, const Variant* values, int32 count) = 0; ///< all or nothing; 1 on failure

    static constexpr UIDBytes iid = uidFromText ("{2a761be7-b704-4fdf-bed0-92ebc1ce40de}");
};

/// Reaches the library's text object behind an IString (inside the library only). queryInterface answers
/// this interface WITHOUT a reference: use it at once and do not release it.
class IUnicodeStringInternal : public IUnknown
{
public:
    virtual UnicodeString* getUnicodeString () = 0;                                 ///< the object itself

    static constexpr UIDBytes iid = uidFromText ("{ba41bd76-4a6d-4b84-bbce-657bae6a8739}");
};

/// Tokens of a text split at delimiter characters (empty tokens are skipped).
class IStringTokenizer : public IUnknown
{
public:
    virtual bool done () = 0;                                                       ///< no token left
    virtual const String& nextToken (uchar& delimiter) = 0;                         ///< the token, valid until the next call, and the unit that ended it (0 for the last)

    static constexpr UIDBytes iid = uidFromText ("{ebacb468-b4c9-4d98-8414-23f1f61fc2c4}");
};

} // namespace Tyx
