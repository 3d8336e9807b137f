#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/strings/UnicodeUtilities.h"

namespace Tyx {

/// The character classes of the C library's classification: ASCII classes below 128, Unicode spaces above.
class UnicodeUtilities : public Unknown, public IUnicodeUtilities
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IUnicodeUtilities
    bool isAlphaNumeric (uint32 c) override;
    bool isLetter (uint32 c) override;
    bool isWhitespace (uint32 c) override;
    bool isDigit (uint32 c) override;
    bool isASCII (uint32 c) override;
    bool isLowercase (uint32 c) override;
    bool isUppercase (uint32 c) override;
    uint32 toLowercase (uint32 c) override;
    uint32 toUppercase (uint32 c) override;
};

/// The utilities that GetUnicodeUtilities hands out: letters, digits and letter case by Unicode general
/// category, so that letters beyond ASCII are letters.
class NativeUnicodeUtilities : public UnicodeUtilities
{
public:
    // IUnicodeUtilities
    bool isAlphaNumeric (uint32 c) override;
    bool isLetter (uint32 c) override;
    bool isLowercase (uint32 c) override;
    bool isUppercase (uint32 c) override;
};

} // namespace Tyx
