#pragma once

#include "tyx/gui/IDesktop.h"
#include "tyx/base/Unknown.h"

namespace Tyx::Gui {

/// The headless desktop: it keeps no quit for later unless a test says so.
class Desktop : public Unknown, public IDesktop
{
public:
    /// The module ends: the answer and the count go back to their start.
    void end ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IDesktop
    bool offerQuit (ICommandHandler* handler) override;
    Rect getMainMonitorRect () override { return monitor; }
    void setOfferQuitAnswer (bool state) override { answer = state; }
    int32 countQuitOffers () override { return offers; }
    void setMainMonitorRect (const Rect& rect) override { monitor = rect; }

    static constexpr Rect kDefaultMonitor {0, 0, 1440, 900};    ///< a common laptop screen

private:
    bool answer = false;
    int32 offers = 0;
    Rect monitor = kDefaultMonitor;
};

} // namespace Tyx::Gui
