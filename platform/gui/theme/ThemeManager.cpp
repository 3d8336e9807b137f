#include "theme/ThemeManager.h"

#include "theme/Theme.h"
#include "theme/ThemeReader.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/SystemModule.h"
#include "tyx/core/url/IUrl.h"

namespace Tyx::Gui {

ThemeManager::ThemeManager ()
{
    // Only FileType's inline members are used here: its other code belongs to the program.
    themeType.setDescription ("Theme");
    themeType.setExtension ("tyxtheme");
}

tresult ThemeManager::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IThemeManager> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

tresult ThemeManager::loadTheme (ITheme*& theme, const IUrl& url, const CString& applicationID, ITranslationTable* table, void*)
{
    theme = nullptr;
    IUrl* cloned = nullptr;
    if (url.cloneUrl (&cloned) != kResultOk || !cloned)
        return kResultFailed;
    AutoPtr<IUrl> description = adopt (cloned);
    description->descend ("theme.xml", IUrl::kFile);

    auto reader = makeAuto<ThemeReader> ();
    if (!reader->read (*description))
    {
        GetLogger ()->log (kLogError, String ("Theme not loaded: ").append (reader->getError ()));
        return kResultFailed;
    }
    theme = new Theme (std::move (reader->getData ()), applicationID, table);
    return theme ? kResultOk : kOutOfMemory;
}

void ThemeManager::unloadTheme (ITheme*)
{
    // A theme holds nothing of the module's beyond itself: it ends with its last reference.
}

} // namespace Tyx::Gui
