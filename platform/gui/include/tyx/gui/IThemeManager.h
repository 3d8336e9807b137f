#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class CString;
class FileType;
class ITheme;
class ITranslationTable;
class IUrl;

/// Loads themes: folders with the theme file type's extension that hold the description "theme.xml".
class IThemeManager : public IUnknown
{
public:
    /// The type of theme folders; its extension names them.
    virtual const FileType& getThemeFileType () = 0;
    /// Loads the theme folder into a new theme (count 1, the caller's). kResultOk; kResultFailed (theme null)
    /// when the folder or its description cannot be read or the description breaks the format, logged with
    /// its line and column. The application ID, translation table and module are kept for its texts.
    virtual tresult loadTheme (ITheme*& theme, const IUrl& url, const CString& applicationID, ITranslationTable* table,
                               void* module) = 0;
    /// The program is done with the theme; the caller still releases its reference.
    virtual void unloadTheme (ITheme* theme) = 0;

    static constexpr UIDBytes iid = uidFromText ("{7b52f5ed-d609-4df9-8f74-fe4ea0513768}");
};

} // namespace Tyx
