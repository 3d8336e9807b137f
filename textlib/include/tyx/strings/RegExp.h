#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class String;

namespace Text {

/// A regular expression (see CreateRegularExpression). This library compiles none: construct answers
/// kNotImplemented for every pattern and match answers false for every text.
class IRegExp : public IUnknown
{
public:
    virtual tresult construct (const String& pattern, int32 options) = 0;  ///< compiles the pattern
    virtual tresult construct (const char* pattern, int32 options) = 0;    ///< compiles a UTF-8 pattern
    virtual bool match (const String& text) = 0;                           ///< true when the text matches
    virtual bool match (const char* text) = 0;                             ///< true when the UTF-8 text matches

    static constexpr UIDBytes iid = uidFromText ("{809f43a7-7ec6-49f0-8096-e16b5b4e56a6}");
};

} // namespace Text
} // namespace Tyx
