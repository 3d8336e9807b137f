#pragma once

#include "tyx/base/IUnknown.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

namespace Tyx {

class ITheme;
class ITranslationTable;
class IView;

/// Modal dialogs, made by class (kDialogServiceClass) once per dialog; DialogStyle and DialogResult give
/// their numbers.
class IDialogService : public IUnknown
{
public:
    virtual void setTheme (ITheme* theme) = 0;                          ///< retained; null is allowed
    virtual void setStringTable (ITranslationTable* table) = 0;         ///< not retained: kept alive while current
    /// Shows an existing view as a modal dialog; a DialogResult.
    virtual int32 runWithView (IView* view, int32 style, int32 flags, int32 reserved) = 0;
    /// Builds the dialog from the theme's form bound to the controller; kDialogAccepted (1) when accepted.
    virtual int32 runWithForm (const CString& formName, IUnknown* controller, const String& title, int32 style,
                               int32 flags, int32 reserved) = 0;
    /// A one-line text question; true when accepted, and the text then holds the answer.
    virtual bool askString (String& text, const CString& parameterName, const String& title,
                            const CString& identifier) = 0;

    static constexpr UIDBytes iid = uidFromText ("{63732896-f562-4acc-a083-d6140e45be17}");
};

/// What the headless dialog service did: one record per dialog run.
struct DialogRecord
{
    enum Kind : int32 { kView = 0, kForm = 1, kString = 2 };
    int32 kind = kView;
    MutableCString name;        ///< the form's name, or the question's identifier
    MutableCString parameter;   ///< the question's parameter name
    String title;
    String text;                ///< the question's text as it was handed in
    int32 style = 0;
    int32 flags = 0;
    bool hadTheme = false;      ///< a theme was set before the dialog ran
    bool hadStringTable = false;
    bool formFound = false;     ///< a form dialog: the theme set had the form (then built, bound to the controller)
    int32 result = 0;           ///< what the dialog answered
};

/// The headless dialog service's record, shared by every instance; a dialog takes the next queued answer,
/// else it is cancelled at once.
class IDialogRecorder : public IUnknown
{
public:
    /// The next dialog's answer: its result (1 accepts) and, for a text question, the text answered.
    virtual void queueAnswer (int32 result, const String& text) = 0;
    virtual int32 countDialogs () = 0;                                  ///< recorded since the last clear
    virtual bool getDialog (int32 index, DialogRecord& record) = 0;     ///< false outside 0..count-1
    virtual void clearDialogs () = 0;                                   ///< forgets the record and the queue

    static constexpr UIDBytes iid = uidFromText ("{4f7d0c1e-2b8a-4e55-9c61-d3a0f2b7e948}");
};

/// The options dialog: option pages in lists.
class IOptionsDialog : public IUnknown
{
public:
    virtual int32 run (IUnknown** lists, int32 count, int32 index) = 0;   ///< DialogResult

    static constexpr UIDBytes iid = uidFromText ("{535543cc-a0c7-4e0f-ac1a-4e30b78f6f55}");
};

} // namespace Tyx
