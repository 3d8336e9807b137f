#include "locale/LocaleManager.h"
#include "tyx/system/SystemModule.h"
#include "tyx/TextLib.h"
#include "tyx/strings/CString.h"

#include <cstdlib>
#include <new>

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

} // namespace Tyx

Tyx::ILocaleManager* GetLocaleManager ()
{
    return &Tyx::LocaleManager::get ();
}
