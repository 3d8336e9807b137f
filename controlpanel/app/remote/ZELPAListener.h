#pragma once

#include "controlpanel/app/remote/RemoteSettings.h"

#include "core/kernel/Singleton.h"
#include "core/objects/Object.h"
#include "core/threads/UserThread.h"

#include "tyx/net/ISocketSet.h"

#include <atomic>
#include <chrono>

namespace Veltaron {

class NetConnection;
class ZELPAServer;

/// The thread "NetParamListener": accepts remote-control clients on the TCP port and hands each to the server.
/// It reads and writes nothing of theirs; everything else happens on the GUI thread. It sleeps until a client
/// comes or stop wakes it.
class ZELPAListener : public Tyx::Object,
                      public Tyx::Singleton<ZELPAListener>,
                      public Tyx::Threading::UserThread
{
    TYX_DECLARE_CLASS (ZELPAListener, Tyx::Object)

public:
    static constexpr Tyx::int32 kStopWait = 1000;  ///< milliseconds stop waits for the thread
    static constexpr Tyx::int32 kBacklog = 128;    ///< connections the system keeps waiting for accept
    /// Milliseconds before a socket that cannot listen is made again, and before clients are accepted again
    /// once accepting failed for want of descriptors or memory.
    static constexpr Tyx::int32 kRetryTime = 100;

    /// Opens the listening socket where the server's settings say; connections go to the server's accessor.
    ZELPAListener ();
    /// The same, handing connections to this server (tests run one of their own).
    explicit ZELPAListener (ZELPAServer* server);
    ~ZELPAListener () override;     ///< stop

    /// Starts the thread (once).
    void start ();
    /// Wakes the thread, ends it (waiting at most kStopWait) and closes the listening socket; later calls do
    /// nothing.
    void stop ();

    /// The port the listening socket is bound to (the chosen one when the setting was 0); 0 without a socket.
    Tyx::uint16 getPort () const { return boundPort.load (); }

    // UserThread
    int run () override;

private:
    ZELPAServer* server;                    ///< null: the process-wide server
    RemoteSettings settings;
    Tyx::AutoPtr<NetConnection> listening;  ///< belongs to the thread while it runs
    bool isListening = false;               ///< the listening socket was bound and listens; the thread's, as above
    /// The listening socket and the wake-up of stop, in one wait without time-out: an idle listener never
    /// wakes, a stop is seen at once. Null without the network module's socket sets: then it looks every
    /// kRetryTime.
    Tyx::AutoPtr<Tyx::ISocketSet> waiter;
    std::atomic<Tyx::uint16> boundPort {0};
    std::atomic<bool> stopped {false};
    bool stopCalled = false;
    // Accepting failed for a reason that a new try at once would meet again (no descriptor, no memory): the
    // listening socket is left out of the wait until then. The thread's, as above.
    bool acceptPaused = false;
    std::chrono::steady_clock::time_point acceptResumes;
    bool acceptFailureSaid = false;         ///< said since the listener last took every client that waited

    /// Releases the previous listening connection and makes a new one, bound to the settings' address.
    void openListeningSocket ();
    /// Takes every connection that waits; pauses accepting when it fails for another reason than that none waits.
    void acceptAll ();
    /// Leaves the listening socket out of the wait for kRetryTime and says why, once until every client that
    /// waits has been taken again.
    void pauseAccepting (Tyx::int32 error);
    /// Waits at the listening socket again; when the set cannot take it back, pauses once more.
    void resumeAccepting ();
    /// Waits for a client at the listening socket, the server's clients (told to the server) or stop, at most
    /// the time (-1: no end); true when a client waits to be accepted.
    bool waitForEvents (Tyx::int32 timeout);
};

} // namespace Veltaron
