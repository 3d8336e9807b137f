#include "locale/LocaleManager.h"
#include "files/FileStream.h"
#include "files/NativePath.h"
#include "files/System.h"
#include "tyx/system/SystemModule.h"
#include "tyx/TextLib.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"
#include "tyx/translation/ITranslationTable.h"
#include "tyx/xml/IStringDictionary.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <unistd.h>

namespace Tyx {

namespace {

// The language code of a locale name such as "de_DE.UTF-8@euro" ("de"): two or three ASCII letters, in lower
// case; "en" for null, "C", "POSIX" or anything else without such a code.
const char* languageOf (const char* localeName)
{
    char code[4] = {};
    int32 length = 0;
    for (const char* c = localeName; c && *c && *c != '_' && *c != '.' && *c != '@'; ++c)
    {
        const char lower = (*c >= 'A' && *c <= 'Z') ? static_cast<char> (*c - 'A' + 'a') : *c;
        if (lower < 'a' || lower > 'z' || length == 3)
            return "en";
        code[length++] = lower;
    }
    if (length < 2)
        return "en";
    return GetConstantCString (code).str ();
}

/// The folder a module's resources live in: the program's resource folder for the program, the folder that
/// holds the library for a library module; empty when the module's file is unknown.
std::string resourceFolderOf (void* module)
{
    const std::string path = Files::ExecutableLoader::getModulePath (module);
    if (path.empty ())
        return {};
    if (!module || path == Files::ExecutableLoader::getModulePath (nullptr))
        return Files::getResourceFolder ();
    return Files::parentPath (path);
}

/// A table name is one file name of the catalogue folder: no separator, no leading dot.
bool isTableName (const CString& name)
{
    const char* text = name.str ();
    return text && text[0] && text[0] != '.' && !std::strchr (text, '/');
}

} // namespace

LocaleManager& LocaleManager::get ()
{
    // Never destroyed: the program's static destructors may still ask for texts after the module has ended.
    alignas (LocaleManager) static unsigned char storage[sizeof (LocaleManager)];
    static LocaleManager* manager = ::new (static_cast<void*> (storage)) LocaleManager;
    return *manager;
}

tresult LocaleManager::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ILocaleManager> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

const char* LocaleManager::getLanguage ()
{
    return languageOf (std::getenv ("LANG"));
}

ITranslationTable* LocaleManager::loadStrings (void* module, const CString& name, const IStringDictionary* variables)
{
    try
    {
        const std::string folder = resourceFolderOf (module);
        if (folder.empty () || !isTableName (name))
            return nullptr;
        const std::string path = folder + "/locale/" + getLanguage () + "/LC_MESSAGES/" + name.str () + ".mo";
        const int descriptor = ::open (path.c_str (), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return nullptr;     // no catalogue for the language: the program keeps its own texts
        AutoPtr<IStream> stream = makeAuto<Files::FileStream> (descriptor);

        AutoPtr<ITranslationTable> table = adopt (CreateTranslationTable ());
        if (!table)
            return nullptr;
        // Variables first: the texts are expanded as they are added.
        for (int32 i = 0; variables && i < variables->count (); i++)
            table->setVariable (MutableCString (variables->keyAt (i), Encoding::kASCII), variables->valueAt (i));
        if (table->loadStrings (*stream) != kResultOk)
        {
            // Half a table would mix two languages: the program keeps its own texts.
            DebugReportWarning (module, ("damaged translation catalogue: " + path).c_str ());
            return nullptr;
        }
        return table.detach ();
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void LocaleManager::unloadStrings (ITranslationTable* table)
{
    if (table)
        table->release ();
}

} // namespace Tyx

Tyx::ILocaleManager* GetLocaleManager ()
{
    return &Tyx::LocaleManager::get ();
}
