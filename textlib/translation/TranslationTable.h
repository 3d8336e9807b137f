#pragma once

// Library-internal: the translation table behind CreateTranslationTable.

#include "strings/StringTable.h"
#include "tyx/translation/ITranslationTable.h"

#include <vector>

namespace Tyx {

/// One translation of a key: the scope it belongs to and its (expanded) text.
struct TranslatedText
{
    MutableCString scope;
    String text;
};

/// The translations of one key, in the order they were added.
class TranslationEntry : public StringEntry
{
public:
    explicit TranslationEntry (const char* key) : StringEntry (key, kCopyKey) {}

    std::vector<TranslatedText> translations;
};

/// Keys and variables in hash tables of 8-bit texts; catalogues are GNU gettext MO files.
class TranslationTable : public Unknown, public ITranslationTable
{
public:
    /// A new, empty table (count 1), or null when out of memory.
    static TranslationTable* create ();
    ~TranslationTable () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ITranslationTable
    tresult setVariable (const CString& name, const String& value) override;
    tresult addString (const CString& scope, const CString& key, const String& text) override;
    tresult loadStrings (IStream& stream) override;
    tresult getString (String& result, const CString& scope, const CString& key) override;
    tresult getString (String& result, const CString& scope, const String& key) override;

    /// The text with "$name" replaced by the variable's value ("$$" gives "$"; unknown names give nothing).
    String expand (const String& text) const;

    static constexpr int32 kBucketCount = 100;

private:
    TranslationTable () = default;

    /// The translation of an entry for a scope: the exact scope among several, else the first added.
    static const String& choose (const TranslationEntry& entry, const CString& scope);

    StringTable* strings = nullptr;     ///< owned; entries are TranslationEntry
    StringTable* variables = nullptr;   ///< owned; entries are UnicodeStringEntry
};

} // namespace Tyx
