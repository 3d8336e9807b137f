#pragma once

#include "tyx/gui/IDialogService.h"
#include "tyx/gui/ITheme.h"
#include "tyx/base/Unknown.h"

namespace Tyx::Gui {

/// The headless dialog service: every dialog goes into a record shared by all instances and returns at once
/// with the next queued answer, else cancelled.
class DialogService : public Unknown, public IDialogService, public IDialogRecorder
{
public:
    DialogService () = default;

    /// The module ends: the shared record and queue are forgotten.
    static void end ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IDialogService
    void setTheme (ITheme* newTheme) override;
    void setStringTable (ITranslationTable* table) override;
    int32 runWithView (IView* view, int32 style, int32 flags, int32 reserved) override;
    int32 runWithForm (const CString& formName, IUnknown* controller, const String& title, int32 style, int32 flags,
                       int32 reserved) override;
    bool askString (String& text, const CString& parameterName, const String& title,
                    const CString& identifier) override;

    // IDialogRecorder
    void queueAnswer (int32 result, const String& text) override;
    int32 countDialogs () override;
    bool getDialog (int32 index, DialogRecord& record) override;
    void clearDialogs () override;
    void setDialogHook (IDialogHook* hook) override;

private:
    AutoPtr<ITheme> theme;
    ITranslationTable* stringTable = nullptr;   ///< not retained (the program keeps its current table alive)

    /// Records the dialog with the next queued answer (else cancelled); answers the queued text in `text`.
    int32 run (DialogRecord record, String* text, IView* view);
};

} // namespace Tyx::Gui
