/*
 * Observes one parameter and sends its control position, tag and address to the device's remote
 * clients as a parameter-value message. The constructor records the first position and registers
 * as an observer. notify turns a "changed" message into onParamChanged, which stores the new
 * position and sends. The destructor unregisters. send uses the stored position, so it can repeat
 * the last value without asking the parameter.
 */
#include "controlpanel/app/remote/NetworkWatcher.h"

#include "controlpanel/app/remote/ZELPAProtocol.h"
#include "controlpanel/app/remote/ZELPAServer.h"

#include "app/params/ParameterPosition.h"
#include "core/messages/SignalSink.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/core/objects/IMessage.h"
#include "tyx/strings/CString.h"

namespace Veltaron {

NetworkWatcher::NetworkWatcher (uint64_t deviceID, Tyx::IParameter* parameter, const char* address)
: parameter (parameter),
  deviceID (deviceID),
  tag (parameter ? parameter->getTag () : -1),
  position (float (Tyx::getParameterPosition (parameter)))
{
    ZELPA::writeText (this->address, sizeof (this->address), address);
    if (parameter)
        Tyx::addObserverTo (parameter, this);
}

NetworkWatcher::~NetworkWatcher ()
{
    stopObserving ();
}

void NetworkWatcher::stopObserving ()
{
    if (parameter)
        Tyx::removeObserverFrom (parameter, this);
    // Nulled even when there was no parameter, so a second call removes nothing.
    parameter = nullptr;
}

NetworkWatcher* NetworkWatcher::fromWatcher (INetworkWatcher* watcher)
{
    return dynamic_cast<NetworkWatcher*> (watcher);
}

void NetworkWatcher::send ()
{
    const ZELPAParamValue message = ZELPA::makeParamValue (deviceID, Tyx::uint16 (tag), double (position), address);
    // Without a server there is no client to tell.
    if (ZELPAServer* server = ZELPAServer::peekInstance ())
        server->send (deviceID, &message, sizeof (message));
}

void NetworkWatcher::notify (Tyx::ISubject* subject, Tyx::IMessage& message)
{
    if (message.getID () == "changed")
    {
        Tyx::UnknownPtr<Tyx::IParameter> changed (subject);
        if (changed)
            onParamChanged (changed);
    }
}

void NetworkWatcher::onParamChanged (Tyx::IParameter* changed)
{
    position = float (Tyx::getParameterPosition (changed));
    if (changed->getState (Tyx::IParameter::kRemoteEdit))
        changed->setState (Tyx::IParameter::kRemoteEdit, false);
    send ();
}

} // namespace Veltaron
