#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// Character classes and case mapping of single UTF-16 units (see GetUnicodeUtilities).
/// The classes come from the Unicode character database, never from the process's locale.
class IUnicodeUtilities : public IUnknown
{
public:
    virtual bool isAlphaNumeric (uint32 c) = 0;    ///< a letter (L*) or a decimal digit (Nd)
    virtual bool isLetter (uint32 c) = 0;          ///< alphanumeric and not a decimal digit
    virtual bool isWhitespace (uint32 c) = 0;      ///< space, tab, line ends, form feed and Unicode spaces
    virtual bool isDigit (uint32 c) = 0;           ///< '0' to '9'; false for every unit above 255
    virtual bool isASCII (uint32 c) = 0;           ///< below 128
    virtual bool isLowercase (uint32 c) = 0;       ///< a lower-case letter (Ll)
    virtual bool isUppercase (uint32 c) = 0;       ///< an upper-case or title-case letter (Lu, Lt)
    virtual uint32 toLowercase (uint32 c) = 0;     ///< simple case mapping; the unit itself when it has none
    virtual uint32 toUppercase (uint32 c) = 0;     ///< simple case mapping; the unit itself when it has none

    static constexpr UIDBytes iid = uidFromText ("{9f2ad0bf-5c5b-43f1-bb4a-f329d636d698}");
};

} // namespace Tyx
