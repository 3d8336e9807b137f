#pragma once

#include "tyx/base/Unknown.h"

namespace Tyx {

class IFormatService;

/// The user's language and the locale's display texts.
class ILocaleManager : public IUnknown
{
public:
    /// The language code ("en", "de", ...) taken from LANG ("de_DE.UTF-8" gives "de"); "en" when LANG is
    /// unset, "C", "POSIX" or no language code. Read on every call; the text is interned (it lives until the text library ends).
    virtual const char* getLanguage () = 0;
    /// The formatting service (borrowed; lives as long as the module).
    virtual IFormatService* getFormatService () = 0;

    static constexpr UIDBytes iid = uidFromText ("{47ee2ab2-5285-4b35-96a2-2d321f02ae1d}");
};

} // namespace Tyx
