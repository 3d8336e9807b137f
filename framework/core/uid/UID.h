#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

class MutableCString;
class String;

/// The 16-byte identifier of interfaces, classes and objects, with its two text forms:
/// form 0 "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (the default) and form 1, the same 32 digits alone.
class UID : public UIDBytes
{
public:
    enum Form : int32
    {
        kBraced = 0,
        kPlain = 1
    };

    constexpr UID () = default;                                                     ///< the null UID
    constexpr UID (const UIDBytes& bytes) : UIDBytes (bytes) {}
    constexpr UID (uint32 d1, uint16 d2, uint16 d3, uint8 b0, uint8 b1, uint8 b2, uint8 b3, uint8 b4, uint8 b5,
                   uint8 b6, uint8 b7)
    : UIDBytes {d1, d2, d3, {b0, b1, b2, b3, b4, b5, b6, b7}}
    {}

    /// A new random identifier from the system module; false (and unchanged) when it could not make one.
    bool generate ();
    /// The bytes' lookup3 hash with initial value 0.
    uint32 hash () const;

    bool isNull () const { return *this == UIDBytes {}; }

    /// Writes the text form into the buffer, cut to its size; nothing for a null buffer or a size of 0.
    void toCString (char* buffer, int32 size, int32 form = kBraced) const;
    /// Replaces the text with the text form.
    void toCString (MutableCString& text, int32 form = kBraced) const;
    /// Replaces the text with the text form.
    void toString (String& text, int32 form = kBraced) const;

    /// Reads the text form; false, leaving the UID unchanged, unless the whole text is exactly that form
    /// (hexadecimal digits of either case, every field at its full width, no signs or blanks).
    bool fromCString (const char* text, int32 form = kBraced);
    /// fromCString of the text converted to ASCII (texts beyond 127 characters are cut, so they fail).
    bool fromString (const String& text, int32 form = kBraced);

    static constexpr int32 kMaxTextLength = 38;     ///< characters of the longest form, without the 0
};

/// A new random identifier in form 0 (empty when none could be made).
String newUIDString ();
/// The identifier in form 0.
String UIDString (const UID& uid);

} // namespace Tyx
