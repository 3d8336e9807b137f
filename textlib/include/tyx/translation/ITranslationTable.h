#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class CString;
class IStream;
class String;

/// Maps a key (the English text or a short identifier) within a scope to its translation, and expands the
/// table's variables ("$APPNAME") in the texts. Missing keys answer the key itself, so untranslated texts
/// show in English.
class ITranslationTable : public IUnknown
{
public:
    /// Sets a variable; setting a name again replaces its value. Strings added later use the new value.
    virtual tresult setVariable (const CString& name, const String& value) = 0;
    /// Adds (or, for the same key and scope, replaces) a translation; the text is expanded now.
    virtual tresult addString (const CString& scope, const CString& key, const String& text) = 0;
    /// Adds the strings of a GNU gettext MO catalogue ("[scope]key" or msgctxt scopes): kInvalidArgument
    /// for a stream that cannot seek, kResultFailed for a damaged or short catalogue.
    virtual tresult loadStrings (IStream& stream) = 0;
    /// The translation of an 8-bit key, or the key itself expanded.
    virtual tresult getString (String& result, const CString& scope, const CString& key) = 0;
    /// The translation of a Unicode key (looked up in its escaped ASCII form), or the key itself expanded.
    virtual tresult getString (String& result, const CString& scope, const String& key) = 0;

    static constexpr UIDBytes iid = uidFromText ("{3599536d-cbe9-4f6f-a820-6ef29668500c}");
};

} // namespace Tyx
