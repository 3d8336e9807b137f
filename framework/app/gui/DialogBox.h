#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/gui/IDialogService.h"

namespace Tyx {

/// One modal dialog, made on the stack: it creates the GUI module's dialog service and hands it the current
/// theme and string table. Without the service nothing is shown: a form answers 0 and a question false, which
/// every caller takes as cancelled.
class DialogBox
{
public:
    DialogBox ();
    DialogBox (const DialogBox&) = delete;
    DialogBox& operator= (const DialogBox&) = delete;

    /// Shows an existing view as a modal dialog.
    void runWithView (IView* view, int32 style, int32 flags, int32 reserved = 0);
    /// Builds the dialog from the theme's form bound to the controller; 1 when accepted.
    int32 runWithForm (const CString& formName, IUnknown* controller, const String& title, int32 style,
                       int32 flags, int32 reserved = 0);
    /// A one-line text question; true when accepted, and the text then holds the answer.
    bool askString (String& text, const CString& parameterName, const String& title, const CString& identifier);

    bool isAvailable () const { return service != nullptr; }    ///< the dialog service could be made

private:
    AutoPtr<IDialogService> service;
};

} // namespace Tyx
