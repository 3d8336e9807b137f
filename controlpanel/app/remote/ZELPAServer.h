#pragma once

#include "controlpanel/app/remote/RemoteSettings.h"
#include "controlpanel/app/remote/ZELPAProtocol.h"

#include "core/kernel/Singleton.h"
#include "core/objects/Object.h"
#include "tyx/net/ISocketSet.h"
#include "tyx/threading/SyncObject.h"

#include <atomic>

#include <vector>

namespace Tyx {
class Component;
class IParameter;
}

namespace Veltaron {

class MixerComponent;
class MixerRegistry;
class NetConnection;

/// The remote-control server: keeps the client connections, reads and dispatches their frames, sends messages
/// to the clients of a device, announces every connected interface and keeps the discovery records heard on
/// the network. Everything but addConnection and the locked list calls runs on the GUI thread (checked in the
/// sanitizer builds), and none of it waits on a client or a socket: one readiness call over all clients per tick
/// (a kept socket set), sends that queue for the tick's one write per client.
class ZELPAServer : public Tyx::Object, public Tyx::Singleton<ZELPAServer>
{
    TYX_DECLARE_CLASS (ZELPAServer, Tyx::Object)

public:
    static constexpr Tyx::int32 kMaxConnections = 64;       ///< beyond, a new client takes a silent one's slot
    static constexpr Tyx::int32 kMaxFramesPerTick = 32;     ///< frames read from one client in one tick
    static constexpr Tyx::int32 kMaxDiscoveryEntries = 256; ///< new senders beyond are ignored
    static constexpr Tyx::int32 kMaxDatagramsPerRound = 4096;///< discovery datagrams read in one round
    /// Bytes the discovery socket asks the system to hold between two rounds: a round's worth of a junk stream
    /// of about 400 datagrams a second, at the ~832 bytes the system counts for each small datagram.
    static constexpr Tyx::int32 kDiscoveryBuffer = 2 * 1024 * 1024;
    static constexpr Tyx::int64 kAnnouncePeriod = 2000;     ///< milliseconds between two announcements
    static constexpr Tyx::int64 kDiscoveryPeriod = 5000;    ///< milliseconds between two discovery rounds
    static constexpr Tyx::int64 kDiscoveryExpiry = 10000;   ///< a sender not heard for longer is forgotten
    static constexpr Tyx::int32 kDiscoveryDatagramSize = ZELPA::kFrameHeaderSize + Tyx::int32 (sizeof (DiscoverMeEvent));

    /// The sockets where the environment's settings say.
    ZELPAServer ();
    /// The sockets where the settings say.
    explicit ZELPAServer (const RemoteSettings& settings);
    ~ZELPAServer () override;

    const RemoteSettings& getSettings () const { return settings; }    ///< as read at construction
    /// Opens the announcement and discovery sockets again where the settings say; the clients stay.
    void reconfigure (const RemoteSettings& newSettings);
    Tyx::uint16 getDiscoveryPort () const { return discoveryPort; }    ///< bound; 0 without a discovery socket
    Tyx::uint16 getAnnouncePort () const;                              ///< the announcement socket's own port, 0 without

    /// The 5 ms tick: the announcement every 2 s, a discovery round every 5 s, then serveClients.
    void idle ();
    /// The clients' frames, the full states asked for (at the tick only), then one write per client of what
    /// waits for it: at the tick, and at once when the listener says a client has something to read.
    void serveClients (bool atTick = true);
    /// Hands the set of a thread that waits on the server's behalf (the listener's) the clients' sockets as one
    /// member, answered with this server as its cookie; the thread calls clientsReadable when it answers.
    /// Null: no thread waits any more. GUI thread.
    void setClientWaiter (Tyx::ISocketSet* waiter);
    /// A client has something to read (the waiting thread): asks the GUI thread to serve the clients now,
    /// rather than at the next tick. The waiter answers again once they were served, and not while a serve
    /// runs. A request that arrives after the waiter was taken away (the listener stopped) serves nothing.
    void clientsReadable ();

    // Object: the request of clientsReadable, delivered on the GUI thread.
    void notify (Tyx::ISubject* subject, Tyx::IMessage& message) override;
    /// Frames the payload (at most 255 bytes) and queues it for every client of the device (every client for 0),
    /// to go out at the end of the tick;
    /// while a full state is being made, to the client that asked for it only; never to a client whose hello
    /// waits for the full state its device's mixer will give at the next tick (that state holds what changes
    /// meanwhile). False when there is no client at all or the payload is too long.
    bool send (Tyx::uint64 deviceID, const void* payload, Tyx::int32 length);

    /// Lists a new client (listener thread); false when it is listed already, or when the list is full and
    /// every listed client said hello. With the list full, the oldest client that never said hello gives up
    /// its slot to the new one (and is closed), so clients that only connect cannot lock everyone out.
    bool addConnection (NetConnection* connection);
    /// Unlists a client and drops the list's reference.
    void removeConnection (NetConnection* connection);
    Tyx::int32 countConnections ();                                 ///< clients listed now
    /// Unlists every client, which closes them.
    void removeAllConnections ();

    /// Reads the complete frames of a client (at most kMaxFramesPerTick) and dispatches them.
    void readConnection (NetConnection* connection);
    /// Drops a client whose incomplete frame has waited too long (it may have closed mid-frame).
    void dropIfStalled (NetConnection* connection);
    /// Reads the waiting discovery datagrams, at most kMaxDatagramsPerRound, and takes the records among them.
    void readDiscovery ();
    /// Acts on one payload of a client (or of the discovery socket).
    void dispatch (NetConnection* connection, const ZELPA::Payload& payload);
    /// Broadcasts one announcement for every connected interface.
    void announce ();

    /// The mixers the clients' messages and the announcements reach (held; null: none), as the application hands
    /// them over. GUI thread.
    void setMixers (MixerRegistry* registry);
    MixerRegistry* getMixers () const { return mixers; }     ///< or null

    Tyx::int32 countDiscoveryEntries () const { return Tyx::int32 (discovered.size ()); }   ///< senders known
    const DiscoverMeEvent* getDiscoveryEntry (Tyx::int32 index) const;                     ///< or null


private:
    struct Discovered
    {
        DiscoverMeEvent record;     ///< the copy, its last four bytes the low 32 bits of heardAt
        Tyx::int64 heardAt;
    };

    RemoteSettings settings;
    Tyx::AutoPtr<MixerRegistry> mixers;
    Tyx::Threading::CriticalSection connectionLock;
    std::vector<Tyx::AutoPtr<NetConnection>> connections;
    std::atomic<Tyx::uint32> listChanges {0};  ///< raised by every change of connections (under the lock)
    // The GUI thread's copy of the list, each retained, their sockets in the set `readable`: brought up to date
    // (syncClients) when the list changed, so a tick where nothing changed copies nothing and asks the system
    // once which clients have something to read.
    std::vector<Tyx::AutoPtr<NetConnection>> clients;
    Tyx::uint32 seenChanges = 0;
    Tyx::AutoPtr<Tyx::ISocketSet> readable;     ///< null without the network module's socket sets
    bool idling = false;                        ///< the copy stays as it is until the tick ends
    Tyx::AutoPtr<Tyx::ISocketSet> clientWaiter; ///< the set that holds `readable` for the listener, or null
    // A client whose frame is incomplete stays readable: the waiter, rearmed at once, would answer again and
    // again until the rest came. Once a serve saw one, the waiter is rearmed at the next tick instead.
    bool incompleteSeen = false;
    bool rearmAtTick = false;
    bool rearmWhenServed = false;   ///< a request came while a serve ran: the waiter is rearmed when it ends
    Tyx::AutoPtr<NetConnection> announcement;
    Tyx::AutoPtr<NetConnection> discovery;
    Tyx::uint16 discoveryPort = 0;
    Tyx::Threading::CriticalSection discoveryLock;
    std::vector<Discovered> discovered;
    NetConnection* answering = nullptr;     ///< the client whose full state is being made, or null
    Tyx::int64 lastAnnouncement = 0;
    Tyx::int64 lastDiscovery = 0;

    /// Brings the GUI thread's copy of the list and the socket set up to date when the list changed; the
    /// clients unlisted meanwhile are released (and closed) here.
    void syncClients ();
    /// Reads the clients that have something to read.
    void readReadyClients ();
    /// Lets the waiter answer for the clients again: now, or at the next tick when a serve saw an incomplete frame.
    void rearmWaiter ();
    void openSockets ();
    void expireDiscovered (Tyx::int64 now);
    void takeDiscoverMe (const DiscoverMeEvent& record);
    void takeHello (NetConnection* connection, const ZELPAHello& hello);
    /// Sends the full state of its device to a client that asked for it (and to nobody else).
    void sendFullState (NetConnection* connection);
    void takeParamValue (const ZELPAParamValue& message);
    /// How a client's number reaches a parameter: along its curve (a strip's position) or as the value itself.
    enum RemoteValueKind
    {
        kRemotePosition,
        kRemotePlain,
    };
    /// The one way a client sets a strip's or an effects unit's parameter: only a parameter the clients are shown,
    /// marked as a remote edit; a plain value equal to the current one changes nothing. Null owner: nothing.
    static void setRemoteValue (MixerComponent& mixer, Tyx::Component* owner, Tyx::int32 tag, double value,
                                RemoteValueKind kind);
    /// The parameter the message may change: watched by one of the mixer's watchers and not a text.
    static Tyx::IParameter* findWatchedParameter (MixerComponent& mixer, Tyx::IParameter* parameter);
};

} // namespace Veltaron
