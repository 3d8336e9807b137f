#pragma once

#include "tyx/base/Unknown.h"

namespace Tyx {

class CString;
class IFormatService;
class IStringDictionary;
class ITranslationTable;
class IUrl;
class String;

/// Finds the variant of a resource for the user's language where the file system alone does not show it.
class IResourceLocalizer : public IUnknown
{
public:
    /// `url` names the variant as a name suffix ("help-de.xml" for "help.xml"); the context names a folder of
    /// the URL's root that holds one folder per language. True, with `url` changed to the variant, when one
    /// exists; false, with `url` unchanged, when none does.
    virtual bool localize (IUrl& url, const String& context) = 0;

    static constexpr UIDBytes iid = uidFromText ("{8d0c6f3e-2b41-4a7e-9c55-1f3a7b2e6d90}");
};

/// The user's language and the locale's display texts.
class ILocaleManager : public IUnknown
{
public:
    /// The language code ("en", "de", ...) taken from LANG ("de_DE.UTF-8" gives "de"); "en" when LANG is
    /// unset, "C", "POSIX" or no language code. Read on every call; the text is interned (it lives until the text library ends).
    virtual const char* getLanguage () = 0;
    /// The formatting service (borrowed; lives as long as the module).
    virtual IFormatService* getFormatService () = 0;
    /// The translation table of a module (null: the program) for the user's language, read from the catalogue
    /// "locale/<language>/LC_MESSAGES/<name>.mo" of the module's resource folder after the variables (names and
    /// values, each name set once) were set. A reference that unloadStrings takes back; null when the language
    /// has no catalogue or it cannot be read (the program then shows its English texts).
    virtual ITranslationTable* loadStrings (void* module, const CString& name, const IStringDictionary* variables) = 0;
    /// Takes back the reference of a table that loadStrings gave; null is ignored.
    virtual void unloadStrings (ITranslationTable* table) = 0;
    /// The localizer of resources (borrowed; lives as long as the module), or null when there is none.
    virtual IResourceLocalizer* getResourceLocalizer () = 0;

    static constexpr UIDBytes iid = uidFromText ("{47ee2ab2-5285-4b35-96a2-2d321f02ae1d}");
};

} // namespace Tyx
