#pragma once

// The translation hook of the framework base: one process-wide current table per module, and the static
// translatable texts that source files declare.

#include "tyx/strings/String.h"

namespace Tyx {

class CString;
class ITranslationTable;

/// Makes a table current (not retained: the caller keeps it alive while it is set).
void setTranslationTable (ITranslationTable* table);
/// The current table, not retained for the caller; null when none is set.
ITranslationTable* getTranslationTable ();
/// Whether a table is current.
bool hasTranslationTable ();
/// No table is current any more.
void clearTranslationTable ();

/// A row of built-in translations for addTranslationStrings.
struct TranslationStringRow
{
    const char* scope;      ///< 8-bit scope name; null or "" for none
    const char* key;        ///< 8-bit key
    const char* text;       ///< ASCII translation
};

/// Adds the rows to the current table; nothing without a table.
void addTranslationStrings (const TranslationStringRow* rows, int32 count);
/// The current table's translation of a key without a scope; the empty text without a table.
String translateString (const String& key);
/// The current table's translation of an 8-bit key without a scope; the empty text without a table.
String translateCString (const CString& key);

/// A static marker before a group of TranslatedString declarations: their scope from here on.
class TranslationScope
{
public:
    explicit TranslationScope (const char* scopeName);     ///< the name must live as long as the texts
};

/// A static marker after a group of TranslatedString declarations: no scope from here on.
class TranslationScopeEnd
{
public:
    TranslationScopeEnd ();
};

/// A translatable text declared as a static object; translated on first use and kept.
class TranslatedString
{
public:
    explicit TranslatedString (const char* key);    ///< the scope is the current TranslationScope's, if any

    /// The translation from the current table on first use (the key itself without a table); kept after.
    const String& getText () const;
    operator const String& () const { return getText (); }
    const char* getKey () const { return key; }     ///< the English text
    const char* getScope () const { return scope; } ///< the scope name, or null

private:
    const char* scope;
    const char* key;
    mutable String text;
};

} // namespace Tyx
