#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

/// Style bits of modal dialogs (the application's dialog boxes pass 66: kDialogOkCancel | kDialogCentered).
enum DialogStyle : int32
{
    kDialogOk = 1 << 0,             ///< an OK button
    kDialogOkCancel = 1 << 1,       ///< OK and Cancel buttons
    kDialogResizable = 1 << 2,
    kDialogCentered = 1 << 6        ///< centred on the main window
};

/// Results of running a dialog.
enum DialogResult : int32
{
    kDialogCanceled = 0,
    kDialogAccepted = 1
};

} // namespace Tyx
