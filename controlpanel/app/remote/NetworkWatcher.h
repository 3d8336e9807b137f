#pragma once

#include "controlpanel/app/mixer/INetworkWatcher.h"

#include "core/objects/ObservedPtr.h"
#include "tyx/app/params/IParameter.h"

#include <cstdint>

namespace Tyx {
class IParameter;
}

namespace Veltaron {

/// Watches one parameter of a strip or effects unit and sends its control position (a parameter-value message)
/// to every remote client of the device whenever it changes and when a client says hello.
class NetworkWatcher : public INetworkWatcher
{
public:
    static constexpr Tyx::int32 kAddressSize = 32;     ///< the address field, its terminating zero included

    /// Observes the parameter (not retained; null: nothing to watch) of the device; the address ("in3,0,2",
    /// "fx a") is cut to 31 characters, null or empty for none.
    NetworkWatcher (uint64_t deviceID, Tyx::IParameter* parameter, const char* address);
    ~NetworkWatcher () override;   ///< stops observing

    // INetworkWatcher
    void send () override;                                          ///< the stored position, with tag and address
    void notify (Tyx::ISubject* subject, Tyx::IMessage& message) override;     ///< "changed"
    void onParamChanged (Tyx::IParameter* parameter) override;      ///< takes the position, clears the remote mark, sends

    Tyx::IParameter* getParameter () const { return parameter; }   ///< borrowed; null once it went away
    uint64_t getDeviceID () const { return deviceID; }
    Tyx::int64 getTag () const { return tag; }                      ///< -1 without parameter
    float getPosition () const { return position; }                 ///< the position sent last or to be sent
    const char* getAddress () const { return address; }

    /// The NetworkWatcher behind a mixer's watcher, or null for another kind.
    static NetworkWatcher* fromWatcher (INetworkWatcher* watcher);

protected:
    Tyx::ObservedPtr<Tyx::IParameter> parameter;    ///< not retained: the strip or unit owns it and may go first
    uint64_t deviceID;
    Tyx::int64 tag;
    float position;
    char address[kAddressSize] = {};

    void stopObserving ();
};

} // namespace Veltaron
