#include "controlpanel/app/remote/ZELPAListener.h"

#include "controlpanel/app/remote/NetConnection.h"
#include "controlpanel/app/remote/ZELPAServer.h"

#include "tyx/base/Debug.h"
#include "tyx/net/INetwork.h"
#include "tyx/net/NetworkModule.h"
#include "tyx/system/IThread.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace Veltaron {

// Registered by name, but a singleton is never made by name: a second listener would fight for the port.
Tyx::MetaClass ZELPAListener::metaClass (&Tyx::Object::metaClass, "Veltaron::ZELPAListener", nullptr);

ZELPAListener::ZELPAListener () : ZELPAListener (nullptr) {}

ZELPAListener::ZELPAListener (ZELPAServer* server)
: UserThread ("NetParamListener"),
  server (server)
{
    ZELPAServer* target = server ? server : ZELPAServer::instance ();
    settings = target ? target->getSettings () : RemoteSettings::fromEnvironment ();
    if (Tyx::INetwork* network = GetNetwork ())
        waiter = Tyx::adopt (network->createSocketSet ());
    openListeningSocket ();
    // The thread waits for the clients' frames too, so that a set is answered when it comes, not at the tick.
    if (target && waiter)
        target->setClientWaiter (waiter);
}

ZELPAListener::~ZELPAListener ()
{
    stop ();
}

void ZELPAListener::start ()
{
    if (!stopCalled)
        startThread (Tyx::Threading::kThreadPriorityNormal, -1);
}

void ZELPAListener::stop ()
{
    if (stopCalled)
        return;
    stopCalled = true;
    ZELPAServer* target = server ? server : ZELPAServer::peekInstance ();
    if (target && waiter)
        target->setClientWaiter (nullptr);
    stopped.store (true);
    if (waiter)
        waiter->wake ();
    if (!stopThread (kStopWait))
    {
        // The thread still uses the socket: leave it to the thread rather than close it under its feet.
        [[maybe_unused]] NetConnection* left = listening.detach ();
        return;
    }
    listening = nullptr;
    boundPort.store (0);
}

void ZELPAListener::openListeningSocket ()
{
    if (waiter && listening && listening->getSocket ())
        (void) waiter->remove (listening->getSocket ());
    listening = nullptr;
    isListening = false;
    Tyx::INetwork* network = GetNetwork ();
    if (!network)
        return;
    Tyx::AutoPtr<Tyx::ISocket> socket = Tyx::adopt (network->createSocket (Tyx::kAddressFamilyIPv4, Tyx::kSocketTypeStream, Tyx::kProtocolTCP));
    if (!socket)
        return;
    (void) socket->setOption (Tyx::kSocketOptionReuseAddress, 1);
    (void) socket->setOption (Tyx::kSocketOptionNonBlocking, 1);
    // Once a free port was chosen, a socket made again keeps it, so clients find the listener where it was.
    const Tyx::uint16 port = boundPort.load () ? boundPort.load () : settings.port;
    if (socket->bind (Tyx::SocketAddress::make (settings.bindAddress, port)) == Tyx::kResultOk)
    {
        Tyx::SocketAddress bound;
        if (socket->getBoundAddress (bound) == Tyx::kResultOk)
            boundPort.store (bound.port);
        // Listening from here on, so a client that comes before the thread's first round is not refused. A
        // socket that listens goes on listening: the thread makes a new one only when this fails.
        isListening = socket->listen (kBacklog) == Tyx::kResultOk;
    }
    // Only a listening socket is waited on: one that is not answers its hang-up to every wait at once.
    if (waiter && isListening)
        (void) waiter->add (socket, nullptr);
    listening = Tyx::makeAuto<NetConnection> (std::move (socket));
}

namespace {

bool isConnectionError (int error)
{
    switch (error)
    {
        case ECONNABORTED: case EINTR: case EPROTO: case ENETDOWN: case ENOPROTOOPT: case EHOSTDOWN: case ENONET:
        case EHOSTUNREACH: case EOPNOTSUPP: case ENETUNREACH:
            return true;
        default:
            return false;
    }
}

} // namespace

void ZELPAListener::acceptAll ()
{
    Tyx::ISocket* socket = listening ? listening->getSocket () : nullptr;
    while (socket && !stopped.load ())
    {
        Tyx::AutoPtr<Tyx::ISocket> accepted = Tyx::adopt (socket->accept ());
        if (!accepted)
        {
            const Tyx::int32 error = socket->getLastError ();
            // A client that left before it was taken, or whose connection the network failed meanwhile (what the
            // system reports of the connection itself, to be retried as if none waited): the next one may wait
            // behind it.
            if (isConnectionError (error))
                continue;
            // Any other failure (no descriptor, no memory) meets a client that still waits, so the socket stays
            // readable and a wait would answer again at once: the thread would spin until the client leaves.
            if (error != 0 && error != EAGAIN && error != EWOULDBLOCK)
                pauseAccepting (error);
            // Every client that waited was taken: the trouble, if there was any, is over, and a new one is told.
            else
                acceptFailureSaid = false;
            return;
        }
        // The GUI thread never waits on a client.
        (void) accepted->setOption (Tyx::kSocketOptionNonBlocking, 1);
        // A tick's frames go out in one write; held back for an acknowledgement, an echo would wait ~40 ms.
        (void) accepted->setOption (Tyx::kSocketOptionNoDelay, 1);
        auto connection = Tyx::makeAuto<NetConnection> (std::move (accepted));
        // The server is made before the thread starts and goes after it stopped: never made from here.
        ZELPAServer* target = server ? server : ZELPAServer::peekInstance ();
        // A connection the server does not take is closed at once, as it goes.
        if (target)
            target->addConnection (connection);
    }
}

void ZELPAListener::pauseAccepting (Tyx::int32 error)
{
    acceptPaused = true;
    acceptResumes = std::chrono::steady_clock::now () + std::chrono::milliseconds (kRetryTime);
    if (waiter && listening && listening->getSocket ())
        (void) waiter->remove (listening->getSocket ());
    if (acceptFailureSaid)
        return;
    acceptFailureSaid = true;
    char reason[128];
    Tyx::debugWarning ("remote control: clients cannot be accepted (%s); trying again every %d ms\n",
                       strerror_r (error, reason, sizeof (reason)), int (kRetryTime));
}

void ZELPAListener::resumeAccepting ()
{
    // A socket the set cannot take back is tried again after another pause: left out of the set, its clients
    // would never be heard of again. One still in the set (its removal failed) is answered kResultFalse.
    const Tyx::tresult added = waiter && listening && listening->getSocket ()
                                   ? waiter->add (listening->getSocket (), nullptr) : Tyx::kResultOk;
    if (added != Tyx::kResultOk && added != Tyx::kResultFalse)
    {
        acceptResumes = std::chrono::steady_clock::now () + std::chrono::milliseconds (kRetryTime);
        return;
    }
    acceptPaused = false;
}

bool ZELPAListener::waitForEvents (Tyx::int32 timeout)
{
    Tyx::ISocket* socket = isListening && !acceptPaused && listening ? listening->getSocket () : nullptr;
    if (!waiter)
    {
        if (socket)
            return socket->isReadable (kRetryTime);
        const Tyx::int32 pause = timeout >= 0 && timeout < kRetryTime ? timeout : kRetryTime;
        std::this_thread::sleep_for (std::chrono::milliseconds (pause));
        return false;
    }
    // The listening socket answers null; the server's clients answer the server. They are told also during
    // a pause before a new listening socket or before accepting again: the answer for them comes once until the
    // server rearms it.
    bool clientWaits = false;
    void* ready[2] = {};
    const Tyx::int32 count = waiter->wait (timeout, ready, 2);
    for (Tyx::int32 i = 0; i < count; i++)
    {
        if (!ready[i])
            clientWaits = socket != nullptr;
        else if (!stopped.load ())
            static_cast<ZELPAServer*> (ready[i])->clientsReadable ();
    }
    return clientWaits;
}

int ZELPAListener::run ()
{
    while (!stopped.load () && !shouldTerminate ())
    {
        if (!isListening)
        {
            // No socket could be made, bound or set listening: a new one, and after a pause that stop cuts
            // short, another one when that failed too.
            openListeningSocket ();
            if (!isListening)
            {
                (void) waitForEvents (kRetryTime);
                continue;
            }
        }
        if (acceptPaused)
        {
            // The clients are still told of and stop still ends the wait; the listening socket waits meanwhile.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds> (acceptResumes - std::chrono::steady_clock::now ());
            if (left.count () > 0)
            {
                (void) waitForEvents (Tyx::int32 (left.count ()));
                continue;
            }
            resumeAccepting ();
        }
        if (waitForEvents (-1))
            acceptAll ();
    }
    return 0;
}

} // namespace Veltaron
