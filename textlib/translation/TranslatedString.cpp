// Part of the framework base: every module carries its own hook state, set by the application at start.

#include "tyx/translation/TranslatedString.h"

#include "tyx/strings/CString.h"
#include "tyx/translation/ITranslationTable.h"

namespace Tyx {

namespace {

// Every function in this file goes through this one pointer, so setting or clearing it changes
// every later lookup in the module. The table is not retained, so it must outlive its use here.
ITranslationTable* currentTable = nullptr;     ///< not owned
// Each TranslatedString built between a TranslationScope and a TranslationScopeEnd captures this
// name as its scope.
const char* currentScopeName = nullptr;        ///< set by TranslationScope while static texts are declared

} // namespace

void setTranslationTable (ITranslationTable* table)
{
    currentTable = table;
}

ITranslationTable* getTranslationTable ()
{
    return currentTable;
}

bool hasTranslationTable ()
{
    return currentTable != nullptr;
}

void clearTranslationTable ()
{
    currentTable = nullptr;
}

void addTranslationStrings (const TranslationStringRow* rows, int32 count)
{
    // A null table or null rows do nothing, and a count of zero or less skips the loop. Each row's
    // text is taken as ASCII.
    if (!currentTable || !rows)
        return;
    for (int32 i = 0; i < count; i++)
    {
        String text;
        text.appendASCII (rows[i].text);
        currentTable->addString (CString (rows[i].scope), CString (rows[i].key), text);
    }
}

String translateString (const String& key)
{
    String result;
    if (currentTable)
        currentTable->getString (result, CString (), key);
    return result;
}

String translateCString (const CString& key)
{
    String result;
    if (currentTable)
        currentTable->getString (result, CString (), key);
    return result;
}

TranslationScope::TranslationScope (const char* scopeName)
{
    currentScopeName = scopeName;
}

TranslationScopeEnd::TranslationScopeEnd ()
{
    currentScopeName = nullptr;
}

TranslatedString::TranslatedString (const char* key)
: scope (currentScopeName),
  key (key)
{}

const String& TranslatedString::getText () const
{
    // The text is cached after its first lookup, so setting a table later does not change a text
    // already read. An empty result is looked up again on every call.
    if (text.isEmpty ())
    {
        if (currentTable)
            currentTable->getString (text, CString (scope), CString (key));
        else
            text.appendASCII (key);
    }
    return text;
}

} // namespace Tyx
