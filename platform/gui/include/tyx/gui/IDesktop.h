#pragma once

#include "tyx/app/gui/Point.h"
#include "tyx/app/gui/Rect.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

class ICommandHandler;
struct CommandMsg;

/// The desktop the program runs on.
class IDesktop : public IUnknown
{
public:
    /// Offers the quit command to the desktop: true when it keeps it for later (the program must not quit
    /// now). Headless: the answer a test set, false by default.
    virtual bool offerQuit (ICommandHandler* handler) = 0;

    /// Offers a command to the desktop to run later (when the menu that chose it has closed): true when it
    /// keeps it; it then retains the handler and sends it the command (interpretCommand, texts copied) on
    /// resendDeferredCommands. False: the caller runs it now. Headless: the answer a test set, false by default.
    virtual bool deferCommand (const CommandMsg& command, ICommandHandler* handler) = 0;

    /// The main monitor's rectangle in pixels. Headless: what a test set, 1440 by 900 by default.
    virtual Rect getMainMonitorRect () = 0;
    /// Where the mouse pointer is, in screen pixels. Headless: what a test set, (0, 0) by default.
    virtual Point getMousePosition () = 0;

    // The headless record
    virtual void setOfferQuitAnswer (bool answer) = 0;
    virtual int32 countQuitOffers () = 0;
    virtual void setMainMonitorRect (const Rect& rect) = 0;
    virtual void setMousePosition (const Point& position) = 0;
    virtual void setDeferCommandAnswer (bool answer) = 0;
    virtual int32 countDeferredCommands () = 0;         ///< kept and not sent back yet
    /// Sends every kept command to its handler, in the order kept, and lets the handlers go; the number sent.
    /// Commands kept meanwhile wait for the next call.
    virtual int32 resendDeferredCommands () = 0;

    static constexpr UIDBytes iid = uidFromText ("{d409c664-dd4b-4eb4-b68b-8755246eb7b0}");
};

} // namespace Tyx
