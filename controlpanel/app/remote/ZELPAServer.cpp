#include "controlpanel/app/remote/ZELPAServer.h"

#include "controlpanel/app/remote/NetConnection.h"
#include "controlpanel/app/remote/NetPermissionsMgr.h"
#include "controlpanel/app/remote/NetworkWatcher.h"

#include "app/params/ParameterPosition.h"
#include "controlpanel/app/components/DeviceComponent.h"
#include "controlpanel/app/mixer/ChannelComponent.h"
#include "controlpanel/app/mixer/MixerComponent.h"
#include "controlpanel/app/mixer/MixerRegistry.h"
#include "core/diagnostics/DebugOutput.h"
#include "core/kernel/GuiThread.h"
#include "core/objects/Message.h"
#include "core/time/Clock.h"
#include "tyx/app/params/IParameter.h"

#include "tyx/net/INetwork.h"
#include "tyx/net/NetworkModule.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Veltaron {

// Registered by name, but a singleton is never made by name: a second server would fight for the sockets.
Tyx::MetaClass ZELPAServer::metaClass (&Tyx::Object::metaClass, "Veltaron::ZELPAServer", nullptr);

namespace {

constexpr char kServeClientsMessage[] = "serveClients";

Tyx::int64 serverNow ()
{
    return Tyx::Clock::get ().now ();
}

Tyx::AutoPtr<NetConnection> makeDatagramConnection ()
{
    Tyx::INetwork* network = GetNetwork ();
    if (!network)
        return Tyx::AutoPtr<NetConnection> ();
    Tyx::AutoPtr<Tyx::ISocket> socket = Tyx::adopt (network->createSocket (Tyx::kAddressFamilyIPv4, Tyx::kSocketTypeDatagram, Tyx::kProtocolUDP));
    if (!socket)
        return Tyx::AutoPtr<NetConnection> ();
    (void) socket->setOption (Tyx::kSocketOptionBroadcast, 1);
    // Neither socket is ever waited on: a datagram goes or is skipped, a read takes what is there.
    (void) socket->setOption (Tyx::kSocketOptionNonBlocking, 1);
    return Tyx::makeAuto<NetConnection> (std::move (socket));
}

} // namespace

ZELPAServer::ZELPAServer () : ZELPAServer (RemoteSettings::fromEnvironment ()) {}

ZELPAServer::ZELPAServer (const RemoteSettings& settings) : settings (settings)
{
    if (Tyx::INetwork* network = GetNetwork ())
        readable = Tyx::adopt (network->createSocketSet ());
    openSockets ();
}

ZELPAServer::~ZELPAServer ()
{
    removeAllConnections ();
    readable = nullptr;
    clients.clear ();
    announcement = nullptr;
    discovery = nullptr;
    Tyx::Threading::ScopedCriticalSection guard (discoveryLock);
    discovered.clear ();
    detachSignals ();
}

void ZELPAServer::reconfigure (const RemoteSettings& newSettings)
{
    TYX_ASSERT_GUI_THREAD ();
    settings = newSettings;
    discoveryPort = 0;
    openSockets ();
}

void ZELPAServer::openSockets ()
{
    announcement = makeDatagramConnection ();
    discovery = makeDatagramConnection ();
    if (!discovery)
        return;
    Tyx::ISocket* socket = discovery->getSocket ();
    (void) socket->setOption (Tyx::kSocketOptionReuseAddress, 1);
    // The socket is read once a round: with the system's default queue (about 256 datagrams) a steady stream
    // of junk fills it early in the round and the records sent later are dropped before anyone reads them.
    // The system may cap the size (net.core.rmem_max); the socket works with what it gives.
    (void) socket->setOption (Tyx::kSocketOptionReceiveBuffer, kDiscoveryBuffer);
    if (socket->bind (Tyx::SocketAddress::make (settings.bindAddress, settings.discoveryPort)) == Tyx::kResultOk)
    {
        Tyx::SocketAddress bound;
        if (socket->getBoundAddress (bound) == Tyx::kResultOk)
            discoveryPort = bound.port;
    }
}

Tyx::uint16 ZELPAServer::getAnnouncePort () const
{
    Tyx::SocketAddress bound;
    if (!announcement || announcement->getSocket ()->getBoundAddress (bound) != Tyx::kResultOk)
        return 0;
    return bound.port;
}

//------------------------------------------------------------------------------------------------------------------
// Connections
//------------------------------------------------------------------------------------------------------------------

bool ZELPAServer::addConnection (NetConnection* connection)
{
    if (!connection)
        return false;
    Tyx::AutoPtr<NetConnection> evicted;    // released outside the lock: it closes a socket
    Tyx::Threading::ScopedCriticalSection guard (connectionLock);
    for (const auto& listed : connections)
        if (listed == connection)
            return false;
    if (Tyx::int32 (connections.size ()) >= kMaxConnections)
    {
        // The list is in the order of arrival: the first silent one is the oldest.
        auto silent = std::find_if (connections.begin (), connections.end (),
                                    [] (const Tyx::AutoPtr<NetConnection>& listed) { return !listed->hasSaidHello (); });
        if (silent == connections.end ())
            return false;
        evicted = std::move (*silent);
        evicted->setUnlisted (true);
        connections.erase (silent);
    }
    connection->setUnlisted (false);
    connections.emplace_back ().share (connection);
    listChanges++;
    return true;
}

void ZELPAServer::removeConnection (NetConnection* connection)
{
    Tyx::AutoPtr<NetConnection> removed;     // released outside the lock: it closes a socket
    Tyx::Threading::ScopedCriticalSection guard (connectionLock);
    auto found = std::find (connections.begin (), connections.end (), connection);
    if (found == connections.end ())
        return;
    removed = std::move (*found);
    removed->setUnlisted (true);
    connections.erase (found);
    listChanges++;
}

void ZELPAServer::removeAllConnections ()
{
    std::vector<Tyx::AutoPtr<NetConnection>> removed;   // released outside the lock: they close sockets
    Tyx::Threading::ScopedCriticalSection guard (connectionLock);
    removed.swap (connections);
    for (const auto& connection : removed)
        connection->setUnlisted (true);
    listChanges++;
}

Tyx::int32 ZELPAServer::countConnections ()
{
    Tyx::Threading::ScopedCriticalSection guard (connectionLock);
    return Tyx::int32 (connections.size ());
}

void ZELPAServer::syncClients ()
{
    if (listChanges.load () == seenChanges)
        return;
    std::vector<Tyx::AutoPtr<NetConnection>> listed;
    {
        Tyx::Threading::ScopedCriticalSection guard (connectionLock);
        listed = connections;
        seenChanges = listChanges.load ();
    }
    if (readable)
    {
        // Out of the set before the copy lets go of them: the set does not hold its sockets.
        for (const auto& client : clients)
            if (std::find (listed.begin (), listed.end (), client) == listed.end ())
                (void) readable->remove (client->getSocket ());
        for (const auto& client : listed)
            if (std::find (clients.begin (), clients.end (), client) == clients.end ())
                (void) readable->add (client->getSocket (), client.get ());
    }
    clients.swap (listed);
}

//------------------------------------------------------------------------------------------------------------------
// The tick
//------------------------------------------------------------------------------------------------------------------

void ZELPAServer::idle ()
{
    TYX_ASSERT_GUI_THREAD ();
    const Tyx::int64 time = serverNow ();
    if (lastAnnouncement + kAnnouncePeriod < time)
    {
        announce ();
        lastAnnouncement = time;
    }

    if (discovery && lastDiscovery + kDiscoveryPeriod < time)
    {
        readDiscovery ();
        lastDiscovery = serverNow ();
        expireDiscovered (lastDiscovery);
    }

    serveClients ();
    if (rearmAtTick)
    {
        rearmAtTick = false;
        // A tick from a loop turned inside a serve leaves the rearming to the serve's end, as a request does.
        if (idling)
            rearmWhenServed = true;
        else if (clientWaiter && readable)
            (void) clientWaiter->rearm (readable);
    }
}

void ZELPAServer::serveClients (bool atTick)
{
    TYX_ASSERT_GUI_THREAD ();
    // A parameter set by a client may, deep down, turn the loop that delivers the listener's request.
    if (idling)
        return;
    incompleteSeen = false;
    syncClients ();
    if (clients.empty ())
        return;
    idling = true;
    readReadyClients ();
    // After the reads, so that all the hellos of this tick ask for one full state. Only at the tick: a client
    // that says hello in a loop wakes the server at each one, and a full state per wake would slow every other
    // client's echo down.
    if (atTick)
        for (const auto& client : clients)
            if (client->isFullStateDue () && !client->isUnlisted ())
                sendFullState (client);
    // What the tick (and everything since the last one) queued goes out in one write per client.
    const Tyx::int64 sent = serverNow ();
    for (const auto& client : clients)
        if (client->countQueued () > 0 && !client->isUnlisted () && !client->flush (sent))
            removeConnection (client);
    idling = false;
    // The clients dropped in this tick are closed now, not a tick later.
    syncClients ();
    if (rearmWhenServed)
    {
        rearmWhenServed = false;
        rearmWaiter ();
    }
}

void ZELPAServer::rearmWaiter ()
{
    if (incompleteSeen)
        rearmAtTick = true;
    else if (clientWaiter && readable)
        (void) clientWaiter->rearm (readable);
}

void ZELPAServer::setClientWaiter (Tyx::ISocketSet* waiter)
{
    TYX_ASSERT_GUI_THREAD ();
    if (waiter == clientWaiter)
        return;
    clientWaiter.share (waiter);
    if (clientWaiter && readable)
        (void) clientWaiter->addSet (readable, this);
}

void ZELPAServer::clientsReadable ()
{
    // The waiter answers the clients once until rearmed, so at most one request waits in the queue.
    (new Tyx::Message (kServeClientsMessage))->post (static_cast<Tyx::IObserver*> (this));
}

void ZELPAServer::notify (Tyx::ISubject* subject, Tyx::IMessage& message)
{
    if (!Tyx::isMessage (message, kServeClientsMessage))
        return Object::notify (subject, message);
    // The waiter went: the listener stopped, as it does when the application quits. A request it posted before
    // is stale, and serving it would hand a client's set to a mixer that is on its way out.
    if (!clientWaiter)
        return;
    // Delivered by a loop turned inside a serve (a client's set may, deep down, turn it): that serve reads on
    // when it is back. Rearmed now, the waiter would answer at once for the bytes the serve has not read yet,
    // and the two threads would pass the request back and forth until it ends; it is rearmed when it ends.
    if (idling)
    {
        rearmWhenServed = true;
        return;
    }
    serveClients (false);
    rearmWaiter ();
}

void ZELPAServer::readReadyClients ()
{
    std::vector<Tyx::AutoPtr<NetConnection>> ready;
    if (readable)
    {
        void* cookies[kMaxConnections];
        const Tyx::int32 count = readable->wait (0, cookies, kMaxConnections);
        for (Tyx::int32 i = 0; i < count; i++)
            ready.emplace_back ().share (static_cast<NetConnection*> (cookies[i]));
    }
    else if (Tyx::INetwork* network = GetNetwork ())
    {
        std::vector<Tyx::ISocket*> sockets;
        for (const auto& client : clients)
            sockets.push_back (client->getSocket ());
        std::vector<Tyx::uint8> flags (clients.size (), 0);
        if (network->waitReadable (sockets.data (), Tyx::int32 (sockets.size ()), 0, flags.data ()) > 0)
            for (size_t i = 0; i < clients.size (); i++)
                if (flags[i])
                    ready.push_back (clients[i]);
    }
    for (const auto& client : ready)
        readConnection (client);
}

void ZELPAServer::readConnection (NetConnection* connection)
{
    TYX_ASSERT_GUI_THREAD ();
    if (!connection || !connection->getSocket ())
        return;
    Tyx::AutoPtr<NetConnection> keep;      // a dispatch may drop it from the list
    keep.share (connection);
    Tyx::ISocket* socket = connection->getSocket ();
    for (Tyx::int32 frames = 0; frames < kMaxFramesPerTick; frames++)
    {
        if (connection->isUnlisted ())
            return;
        // One look shows the header, the whole frame and whether more follows: room for a frame of the
        // largest length and a byte beyond.
        Tyx::uint8 frame[ZELPA::kMaxFrame + 1];
        const Tyx::int32 got = socket->receive (frame, Tyx::int32 (sizeof (frame)), Tyx::kReceivePeek);
        if (got == Tyx::kSocketWouldBlock)
            return;
        if (got < 0)
            return removeConnection (connection);
        if (got == 0)
        {
            if (connection->countEmptyRead ())
                removeConnection (connection);
            return;
        }
        connection->readSucceeded ();
        if (got < ZELPA::kFrameHeaderSize)
            return dropIfStalled (connection);
        const ZELPAFrameHeader header = ZELPA::readFrameHeader (frame);
        if (!ZELPA::isAcceptableFrame (header))
            return removeConnection (connection);

        const Tyx::int32 size = ZELPA::kFrameHeaderSize + Tyx::int32 (header.length);
        if (got < size)
            return dropIfStalled (connection);
        if (socket->receive (frame, size, 0) < size)
            return removeConnection (connection);
        connection->frameTaken ();
        dispatch (connection, ZELPA::decodePayload (frame + ZELPA::kFrameHeaderSize, Tyx::int32 (header.length)));
        // Nothing followed the frame when it was looked at: what came since keeps the socket readable, and the
        // next serve reads it, without a look now that would mostly find nothing.
        if (got == size)
            return;
    }
}

void ZELPAServer::dropIfStalled (NetConnection* connection)
{
    TYX_ASSERT_GUI_THREAD ();
    if (connection->notePartialFrame (serverNow ()))
        removeConnection (connection);
    else
        incompleteSeen = true;
}

//------------------------------------------------------------------------------------------------------------------
// Discovery
//------------------------------------------------------------------------------------------------------------------

void ZELPAServer::readDiscovery ()
{
    TYX_ASSERT_GUI_THREAD ();
    Tyx::ISocket* socket = discovery ? discovery->getSocket () : nullptr;
    if (!socket)
        return;
    // Junk is read off and passed over rather than ending the round: left in the queue it would fill the
    // system's buffer, and the records behind it would be dropped before anyone read them.
    for (Tyx::int32 count = 0; count < kMaxDatagramsPerRound; count++)
    {
        // Room for more than a record, so that a longer datagram shows its length instead of being cut to fit.
        Tyx::uint8 datagram[512];
        const Tyx::int32 got = socket->receive (datagram, sizeof (datagram), 0);
        if (got < 0)
            return;
        if (got != kDiscoveryDatagramSize)
            continue;
        const ZELPAFrameHeader header = ZELPA::readFrameHeader (datagram);
        if (header.magic != ZELPA::kMagic || header.length != sizeof (DiscoverMeEvent))
            continue;
        const ZELPA::Payload payload = ZELPA::decodePayload (datagram + ZELPA::kFrameHeaderSize, Tyx::int32 (header.length));
        // The discovery port hears discovery records and nothing else: no datagram sets a parameter.
        if (payload.as<ZELPAHeader> ().type != ZELPA::kDiscoverMe)
            continue;
        dispatch (discovery, payload);
    }
}

void ZELPAServer::takeDiscoverMe (const DiscoverMeEvent& record)
{
    const Tyx::int64 time = serverNow ();
    const std::string name = ZELPA::readText (record.senderName, sizeof (record.senderName));
    {
        Tyx::Threading::ScopedCriticalSection guard (discoveryLock);
        for (auto& entry : discovered)
        {
            if (ZELPA::readText (entry.record.senderName, sizeof (entry.record.senderName)) == name)
            {
                entry.heardAt = time;
                entry.record.lastHeard = Tyx::uint32 (time);
                return;
            }
        }
        if (Tyx::int32 (discovered.size ()) >= kMaxDiscoveryEntries)
            return;
        Discovered entry {record, time};
        entry.record.lastHeard = Tyx::uint32 (time);
        discovered.push_back (entry);
    }
    // The peer chose the name: only printable ASCII reaches the diagnostics.
    std::string shown = "Remote control: discovery record from \"";
    for (char c : name)
        shown += c >= 0x20 && c < 0x7F && c != '"' ? c : '?';
    Tyx::Debug::printCString ((shown + "\"\n").c_str ());
    signalChanged ();
}

void ZELPAServer::expireDiscovered (Tyx::int64 time)
{
    size_t removed = 0;
    {
        Tyx::Threading::ScopedCriticalSection guard (discoveryLock);
        const size_t before = discovered.size ();
        std::erase_if (discovered, [time] (const Discovered& entry) { return entry.heardAt + kDiscoveryExpiry < time; });
        removed = before - discovered.size ();
    }
    if (removed > 0)
        signalChanged ();
}

const DiscoverMeEvent* ZELPAServer::getDiscoveryEntry (Tyx::int32 index) const
{
    if (index < 0 || index >= countDiscoveryEntries ())
        return nullptr;
    return &discovered[size_t (index)].record;
}

//------------------------------------------------------------------------------------------------------------------
// Messages
//------------------------------------------------------------------------------------------------------------------

void ZELPAServer::dispatch (NetConnection* connection, const ZELPA::Payload& payload)
{
    TYX_ASSERT_GUI_THREAD ();
    if (!connection)
        return;
    Tyx::AutoPtr<NetConnection> keep;
    keep.share (connection);
    const ZELPAHeader header = payload.as<ZELPAHeader> ();
    if (header.version != ZELPA::kProtocolVersion)
        return;
    if (header.type == ZELPA::kDiscoverMe)
        takeDiscoverMe (payload.as<DiscoverMeEvent> ());

    NetPermissionsMgr* permissions = NetPermissionsMgr::instance ();
    if (permissions && !permissions->isPermitted (connection->getPermissions (), header.type))
        return;
    switch (header.type)
    {
        case ZELPA::kParamValue:
            takeParamValue (payload.as<ZELPAParamValue> ());
            break;
        case ZELPA::kHello:
            takeHello (connection, payload.as<ZELPAHello> ());
            break;
        default:
            break;
    }
}

void ZELPAServer::takeHello (NetConnection* connection, const ZELPAHello& hello)
{
    connection->setDeviceID (hello.header.deviceID);
    connection->noteHello ();
    connection->setClientName (ZELPA::readText (hello.clientName, sizeof (hello.clientName) - 1));
    connection->setClientID (ZELPA::readText (hello.clientID, sizeof (hello.clientID) - 1));
    if (NetPermissionsMgr* permissions = NetPermissionsMgr::instance ())
        connection->setPermissions (permissions->find (connection->getClientName ().c_str (),
                                                       connection->getClientID ().c_str (), hello.header.deviceID));
    // The full state answers this client alone, once this tick's frames are read: a hello repeated in a loop
    // must not make the server resend everything to everyone.
    connection->requestFullState ();
}

void ZELPAServer::sendFullState (NetConnection* connection)
{
    // A hello that comes before its device's mixer is made stays asked: the mixer's first changes would
    // otherwise reach the client as if they answered it, and the rest of the state would never come.
    MixerComponent* mixer = mixers ? mixers->findMixer (connection->getDeviceID ()) : nullptr;
    if (!mixer)
        return;
    answering = connection;
    mixer->resendWatchers ();
    answering = nullptr;
    connection->fullStateSent ();
}

Tyx::IParameter* ZELPAServer::findWatchedParameter (MixerComponent& mixer, Tyx::IParameter* parameter)
{
    if (!parameter || parameter->getType () == Tyx::IParameter::kString)
        return nullptr;
    for (Tyx::int32 i = 0; i < mixer.countNetworkWatchers (); i++)
        if (NetworkWatcher* watcher = NetworkWatcher::fromWatcher (mixer.getNetworkWatcher (i)))
            if (watcher->getParameter () == parameter)
                return parameter;
    return nullptr;
}

void ZELPAServer::takeParamValue (const ZELPAParamValue& message)
{
    // Only what clients are shown may be changed by them, and only to a number.
    if (!std::isfinite (message.value))
        return;
    MixerComponent* mixer = mixers ? mixers->findMixer (message.header.deviceID) : nullptr;
    if (!mixer)
        return;
    // A strip's value comes as a position (0..1 along the parameter's curve), an effects unit's as the plain value.
    const ZELPA::Address address = ZELPA::readAddress (message.address);
    if (address.kind == ZELPA::Address::kStrip)
        setRemoteValue (*mixer, mixer->getChannel (address.index), message.tag, message.value, kRemotePosition);
    else if (address.kind == ZELPA::Address::kEffects)
        setRemoteValue (*mixer, mixer->getFXComponent (address.index), message.tag, message.value, kRemotePlain);
}

void ZELPAServer::setRemoteValue (MixerComponent& mixer, Tyx::Component* owner, Tyx::int32 tag, double value,
                                  RemoteValueKind kind)
{
    if (!owner)
        return;
    Tyx::IParameter* parameter = findWatchedParameter (mixer, owner->findParameterByTag (tag));
    if (!parameter)
        return;
    if (kind == kRemotePlain)
    {
        // The unit already holding the value hears nothing, so no echo goes back to the clients.
        const Tyx::Variant current = parameter->getValue ();
        if ((current.isInt () || current.isFloat () ? current.asDouble () : 0.0) == value)
            return;
    }
    parameter->setState (Tyx::IParameter::kRemoteEdit, true);
    if (kind == kRemotePosition)
        Tyx::setParameterPosition (parameter, true, value);
    else
        parameter->setValue (Tyx::Variant (value), true);
}

bool ZELPAServer::send (Tyx::uint64 deviceID, const void* payload, Tyx::int32 length)
{
    TYX_ASSERT_GUI_THREAD ();
    Tyx::uint8 frame[ZELPA::kMaxFrame];
    const Tyx::int32 size = ZELPA::writeFrame (payload, length, frame);
    if (size == 0)
        return false;
    if (!idling)
        syncClients ();
    if (clients.empty ())
        return false;
    const Tyx::int64 time = serverNow ();
    for (const auto& client : clients)
    {
        if (!client->getSocket () || client->isUnlisted () || (deviceID != 0 && client->getDeviceID () != deviceID))
            continue;
        if (answering && client != answering)
            continue;
        // A client whose hello waits for its answer hears nothing before it: the full state, at the next tick,
        // holds whatever changes meanwhile. Without its device's mixer there is no full state to wait for.
        if (!answering && client->awaitsFullState () && mixers && mixers->findMixer (client->getDeviceID ()))
            continue;
        if (client->send (frame, size, time) == NetConnection::kDrop)
            removeConnection (client);
    }
    return true;
}

void ZELPAServer::setMixers (MixerRegistry* registry)
{
    TYX_ASSERT_GUI_THREAD ();
    mixers.share (registry);
}

void ZELPAServer::announce ()
{
    TYX_ASSERT_GUI_THREAD ();
    Tyx::ISocket* socket = announcement ? announcement->getSocket () : nullptr;
    if (!socket)
        return;
    std::string addressText;
    if (settings.hasBindAddress)
        addressText = RemoteSettings::addressText (settings.bindAddress);
    else if (Tyx::INetwork* network = GetNetwork ())
    {
        Tyx::SocketAddress local;
        char text[32] = {};
        if (network->getLocalAddress (local) == Tyx::kResultOk && network->getAddressText (local, text, sizeof (text)) == Tyx::kResultOk)
            addressText = text;
    }
    const Tyx::SocketAddress target = Tyx::SocketAddress::make (settings.announceAddress, settings.announcePort);
    // The registry is held for the walk: what a device answers may not end it, but a remote tick must never
    // walk a list that went.
    const Tyx::AutoPtr<MixerRegistry> registry = mixers;
    for (Tyx::int32 i = 0; registry && i < registry->countMixers (); i++)
    {
        MixerComponent* mixer = registry->getMixer (i);
        IDevice* device = mixer ? mixer->getDevice () : nullptr;
        if (!device || !device->isConnected ())
            continue;
        DeviceInfoRecord info;
        (void) device->getProperty (&info, sizeof (info));
        const std::string name = ZELPA::readText (info.name, sizeof (info.name) - 1);
        const ZELPAAnnouncement message = ZELPA::makeAnnouncement (device->getDeviceID (), Tyx::uint16 (device->getDeviceType ()),
                                                                    name.c_str (), addressText.c_str ());
        Tyx::uint8 frame[ZELPA::kMaxFrame];
        const Tyx::int32 size = ZELPA::writeFrame (&message, sizeof (message), frame);
        // A socket that cannot take it now skips this announcement: there is another in two seconds.
        (void) socket->sendTo (frame, size, target, 0);
    }
}

} // namespace Veltaron
