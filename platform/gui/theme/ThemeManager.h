/*
 * Declares the module's theme manager. Its constructor fills in a theme file type that
 * getThemeFileType reports. loadTheme reads a folder's "theme.xml" into a new theme object, and
 * unloadTheme does nothing, because a theme ends with its last reference.
 */
#pragma once

#include "tyx/gui/IThemeManager.h"
#include "tyx/base/Unknown.h"
#include "tyx/core/filetypes/FileType.h"

namespace Tyx::Gui {

/// Loads theme folders.
class ThemeManager : public Unknown, public IThemeManager
{
public:
    ThemeManager ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IThemeManager
    const FileType& getThemeFileType () override { return themeType; }
    tresult loadTheme (ITheme*& theme, const IUrl& url, const CString& applicationID, ITranslationTable* table,
                       void* module) override;
    void unloadTheme (ITheme* theme) override;

private:
    FileType themeType;
};

} // namespace Tyx::Gui
