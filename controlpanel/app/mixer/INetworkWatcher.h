#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/core/objects/IObject.h"

namespace Tyx {
class IParameter;
}

namespace Veltaron {

/// What a mixer keeps of a remote-control watcher: one parameter (or channel name) whose value it sends to the
/// device's clients when it changes and when a client says hello. The mixer holds one reference to each.
class INetworkWatcher : public Tyx::Unknown, public Tyx::IObserver
{
public:
    // IUnknown
    Tyx::tresult queryInterface (Tyx::UIDRef iid, void** object) override
    {
        if (Tyx::answerInterface<Tyx::IObserver> (static_cast<Tyx::IObserver*> (this), iid, object))
            return Tyx::kResultOk;
        return Tyx::Unknown::queryInterface (iid, object);
    }
    Tyx::uint32 retain () override { return Tyx::Unknown::retain (); }
    Tyx::uint32 release () override { return Tyx::Unknown::release (); }

    virtual void send () = 0;                                       ///< the current state to every client
    // notify (IObserver) comes next in the slot order
    virtual void onParamChanged (Tyx::IParameter* parameter) = 0;   ///< the watched parameter changed
};

} // namespace Veltaron
