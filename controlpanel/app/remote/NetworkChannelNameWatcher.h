#pragma once

#include "controlpanel/app/remote/NetworkWatcher.h"

namespace Veltaron {

/// Watches a strip's name parameter and sends the name (a channel-name message with the strip's position) to
/// every remote client of the device whenever it changes and when a client says hello.
class NetworkChannelNameWatcher : public NetworkWatcher
{
public:
    /// Observes the name parameter (null: nothing is ever sent) of the strip at the position in the channel list.
    NetworkChannelNameWatcher (uint64_t deviceID, Tyx::IParameter* nameParameter, Tyx::int32 channelIndex);

    // INetworkWatcher
    void send () override;                                  ///< the name as it is now, cut to 47 characters
    void onParamChanged (Tyx::IParameter* parameter) override;

    Tyx::int32 getChannelIndex () const { return channelIndex; }

private:
    Tyx::int32 channelIndex;
};

} // namespace Veltaron
