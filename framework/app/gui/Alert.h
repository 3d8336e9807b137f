#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

class String;

/// Message boxes and questions through the GUI module's alert service; the texts pass unchanged. Kinds and
/// answer codes are the alert service's (tyx/gui/IAlertService.h).
class Alert
{
public:
    static void showInfo (const String& text);                     ///< kind 0
    static void showWarning (const String& text);                  ///< kind 1
    static void showError (const String& text);                    ///< kind 2
    static int32 showNotice (const String& text);                  ///< kind 3; its answer
    static int32 ask (const String& text, int32 questionKind);     ///< the answer code (1 = yes)
    /// An error box with the text and the error handler's current context; unless forced, nothing while more
    /// than one error is pending (the first report shows them).
    static void showErrorDetails (const String& text, bool force);
};

} // namespace Tyx
