#pragma once

#include "tyx/app/commands/ICommandHandler.h"
#include "tyx/gui/IDesktop.h"
#include "tyx/base/Unknown.h"
#include "tyx/strings/CString.h"

#include <vector>

namespace Tyx::Gui {

/// The headless desktop: it keeps no quit and no command for later unless a test says so; kept commands go
/// back to their handlers when a test resends them.
class Desktop : public Unknown, public IDesktop
{
public:
    /// The module ends: the answers and the counts go back to their start; kept commands are dropped unsent.
    void end ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IDesktop
    bool offerQuit (ICommandHandler* handler) override;
    bool deferCommand (const CommandMsg& command, ICommandHandler* handler) override;
    Rect getMainMonitorRect () override { return monitor; }
    Point getMousePosition () override { return mouse; }
    void setOfferQuitAnswer (bool state) override { answer = state; }
    int32 countQuitOffers () override { return offers; }
    void setMainMonitorRect (const Rect& rect) override { monitor = rect; }
    void setMousePosition (const Point& position) override { mouse = position; }
    void setDeferCommandAnswer (bool state) override { deferAnswer = state; }
    int32 countDeferredCommands () override { return static_cast<int32> (kept.size ()); }
    int32 resendDeferredCommands () override;

    static constexpr Rect kDefaultMonitor {0, 0, 1440, 900};    ///< a common laptop screen

private:
    /// A command kept for later: its texts copied (the sender's may be gone), its invoker not kept.
    struct KeptCommand
    {
        MutableCString category;
        MutableCString name;
        int32 flags = 0;
        AutoPtr<ICommandHandler> handler;
    };

    bool answer = false;
    bool deferAnswer = false;
    std::vector<KeptCommand> kept;
    int32 offers = 0;
    Rect monitor = kDefaultMonitor;
    Point mouse;
};

} // namespace Tyx::Gui
