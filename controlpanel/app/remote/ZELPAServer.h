#pragma once

#include "controlpanel/app/remote/RemoteSettings.h"
#include "controlpanel/app/remote/ZELPAProtocol.h"

#include "core/kernel/Singleton.h"
#include "core/objects/Object.h"
#include "tyx/threading/SyncObject.h"

#include <vector>

namespace Tyx {
class Component;
class IParameter;
}

namespace Veltaron {

class MixerComponent;
class NetConnection;

/// The remote-control server: keeps the client connections, reads and dispatches their frames, sends messages
/// to the clients of a device, announces every connected interface and keeps the discovery records heard on
/// the network. Everything but addConnection runs on the GUI thread, and none of it waits on a client or a
/// socket: one poll over all clients per tick, sends that queue what a client does not take at once.
class ZELPAServer : public Tyx::Object, public Tyx::Singleton<ZELPAServer>
{
    TYX_DECLARE_CLASS (ZELPAServer, Tyx::Object)

public:
    static constexpr Tyx::int32 kMaxConnections = 64;       ///< the listener closes any beyond at once
    static constexpr Tyx::int32 kMaxFramesPerTick = 32;     ///< frames read from one client in one tick
    static constexpr Tyx::int32 kMaxDiscoveryEntries = 256; ///< new senders beyond are ignored
    static constexpr Tyx::int32 kMaxDatagramsPerRound = 256;///< discovery datagrams read in one round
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

    /// The 5 ms tick: the announcement every 2 s, a discovery round every 5 s, the clients' frames.
    void idle ();
    /// Frames the payload (at most 255 bytes) and sends it to every client of the device (every client for 0).
    /// False when there is no client at all or the payload is too long.
    bool send (Tyx::uint64 deviceID, const void* payload, Tyx::int32 length);

    /// Lists a new client (listener thread); false when it is listed already or the list is full.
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
    /// Reads the waiting discovery datagrams.
    void readDiscovery ();
    /// Acts on one payload of a client (or of the discovery socket).
    void dispatch (NetConnection* connection, const ZELPA::Payload& payload);
    /// Broadcasts one announcement for every connected interface.
    void announce ();

    Tyx::int32 countDiscoveryEntries () const { return Tyx::int32 (discovered.size ()); }   ///< senders known
    const DiscoverMeEvent* getDiscoveryEntry (Tyx::int32 index) const;                     ///< or null

    /// Where the tick count comes from (null: the system ticks); tests put their clock in.
    using Clock = Tyx::int64 (*) ();
    static void setClock (Clock clock);

private:
    struct Discovered
    {
        DiscoverMeEvent record;     ///< the copy, its last four bytes the low 32 bits of heardAt
        Tyx::int64 heardAt;
    };

    RemoteSettings settings;
    Tyx::Threading::CriticalSection connectionLock;
    std::vector<Tyx::AutoPtr<NetConnection>> connections;
    Tyx::AutoPtr<NetConnection> announcement;
    Tyx::AutoPtr<NetConnection> discovery;
    Tyx::uint16 discoveryPort = 0;
    Tyx::Threading::CriticalSection discoveryLock;
    std::vector<Discovered> discovered;
    Tyx::int64 lastAnnouncement = 0;
    Tyx::int64 lastDiscovery = 0;

    /// The listed clients, each retained.
    std::vector<Tyx::AutoPtr<NetConnection>> snapshot ();
    bool isListed (NetConnection* connection);
    void openSockets ();
    void expireDiscovered (Tyx::int64 now);
    void takeDiscoverMe (const DiscoverMeEvent& record);
    void takeHello (NetConnection* connection, const ZELPAHello& hello);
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
