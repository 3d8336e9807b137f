/*
 * Sends a strip's name to the device's remote clients as a channel-name message that carries the
 * strip's position, reusing NetworkWatcher's observation of the parameter but sending text instead
 * of a control position.
 */
#include "controlpanel/app/remote/NetworkChannelNameWatcher.h"

#include "controlpanel/app/remote/ZELPAProtocol.h"
#include "controlpanel/app/remote/ZELPAServer.h"

#include "tyx/app/params/IParameter.h"
#include "tyx/strings/String.h"

namespace Veltaron {

NetworkChannelNameWatcher::NetworkChannelNameWatcher (uint64_t deviceID, Tyx::IParameter* nameParameter,
                                                      Tyx::int32 channelIndex)
: NetworkWatcher (deviceID, nameParameter, nullptr),
  channelIndex (channelIndex)
{
}

void NetworkChannelNameWatcher::send ()
{
    if (!parameter)
        return;
    Tyx::String text;
    parameter->toString (text);
    // The buffer is zeroed and sized like the message's 48-byte name field, so whatever toASCII
    // writes fits that field.
    char name[sizeof (ZELPAChannelName::name)] = {};
    text.toASCII (name, sizeof (name));
    const ZELPAChannelName message = ZELPA::makeChannelName (deviceID, Tyx::uint16 (channelIndex), name);
    if (ZELPAServer* server = ZELPAServer::peekInstance ())
        server->send (deviceID, &message, sizeof (message));
}

void NetworkChannelNameWatcher::onParamChanged (Tyx::IParameter* changed)
{
    if (changed)
        send ();
}

} // namespace Veltaron
