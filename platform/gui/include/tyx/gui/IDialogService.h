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

/// What a test does while a headless dialog is open, standing for the user acting in it (typing, pressing a
/// button of the dialog's view); not reference counted.
class IDialogHook
{
public:
    /// The dialog is open: its view (null for a question, or a form the theme lacks) and its record so far.
    virtual void onDialogOpen (IView* view, const DialogRecord& record) = 0;

protected:
    ~IDialogHook () = default;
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
    virtual void clearDialogs () = 0;                                   ///< forgets the record, the queue and the hook
    /// Called by every dialog while it is open, before it takes its answer; not retained; null: none.
    virtual void setDialogHook (IDialogHook* hook) = 0;

    static constexpr UIDBytes iid = uidFromText ("{4f7d0c1e-2b8a-4e55-9c61-d3a0f2b7e948}");
};

/// The options dialog: option pages in lists (each list answers IUserOptionList).
class IOptionsDialog : public IUnknown
{
public:
    /// Shows the lists with the list at `index` selected, on its last selected page; the DialogResult.
    virtual int32 run (IUnknown** lists, int32 count, int32 index) = 0;

    static constexpr UIDBytes iid = uidFromText ("{FBD80A3A-979D-491D-A1EC-0692E9D16D6B}");
};

/// What the headless options dialog was shown, one record per run.
struct OptionsDialogRecord
{
    int32 listCount = 0;        ///< lists handed in
    int32 pageCount = 0;        ///< pages of all lists together
    int32 index = -1;           ///< the list shown
    String listName;            ///< the shown list's name
    String selectedPage;        ///< the shown list's last selected page when the dialog ran
    int32 result = 0;           ///< what the dialog answered
};

/// The headless options dialog's record, shared by every instance; a run takes the next queued answer (1 applies
/// every modified page of the shown list), else it is cancelled (every modified page reverted).
class IOptionsDialogRecorder : public IUnknown
{
public:
    virtual void queueAnswer (int32 result) = 0;
    virtual int32 countRuns () = 0;                                         ///< since the last clear
    virtual bool getRun (int32 index, OptionsDialogRecord& record) = 0;     ///< false outside 0..count-1
    virtual void clearRuns () = 0;                                          ///< forgets the record and the queue

    static constexpr UIDBytes iid = uidFromText ("{0c3f6a52-8d1e-4b7a-a3c9-5e2f71d84b06}");
};

} // namespace Tyx
