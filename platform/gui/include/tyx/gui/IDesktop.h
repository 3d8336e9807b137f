#pragma once

#include "tyx/app/gui/Rect.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

class ICommandHandler;

/// The desktop the program runs on.
class IDesktop : public IUnknown
{
public:
    /// Offers the quit command to the desktop: true when it keeps it for later (the program must not quit
    /// now). Headless: the answer a test set, false by default.
    virtual bool offerQuit (ICommandHandler* handler) = 0;

    /// The main monitor's rectangle in pixels. Headless: what a test set, 1440 by 900 by default.
    virtual Rect getMainMonitorRect () = 0;

    // The headless record
    virtual void setOfferQuitAnswer (bool answer) = 0;
    virtual int32 countQuitOffers () = 0;
    virtual void setMainMonitorRect (const Rect& rect) = 0;

    static constexpr UIDBytes iid = uidFromText ("{d409c664-dd4b-4eb4-b68b-8755246eb7b0}");
};

} // namespace Tyx
