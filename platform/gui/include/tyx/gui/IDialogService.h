#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class CString;
class ITheme;
class ITranslationTable;
class IView;
class String;

/// Modal dialogs (made by class, kDialogServiceClass); DialogStyle and DialogResult give their numbers.
class IDialogService : public IUnknown
{
public:
    virtual void setTheme (ITheme* theme) = 0;                          ///< retained
    virtual void setStringTable (ITranslationTable* table) = 0;         ///< retained
    virtual int32 runWithView (IView* view, int32 style, int32 flags, int32 reserved) = 0;  ///< DialogResult
    /// Runs the theme's form with the controller; kDialogAccepted (1) when accepted.
    virtual int32 runForm (const CString& formName, IUnknown* controller, int32 style) = 0;
    /// Asks for a text; false when canceled.
    virtual bool askString (String& text, const String& title, const String& prompt) = 0;

    static constexpr UIDBytes iid = uidFromText ("{f96c0bf0-4c31-456b-8234-0a22841de133}");
};

/// The options dialog: option pages in lists.
class IOptionsDialog : public IUnknown
{
public:
    virtual int32 run (IUnknown** lists, int32 count, int32 index) = 0;   ///< DialogResult

    static constexpr UIDBytes iid = uidFromText ("{535543cc-a0c7-4e0f-ac1a-4e30b78f6f55}");
};

} // namespace Tyx
