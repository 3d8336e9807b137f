#pragma once

// The remote-control server on loopback, on the mixer rung of the fixture ladder: the process-wide server on the
// test's clock and given the test's mixers, a listener of the test's own (its UserThread starts the accepting
// thread), plain POSIX clients, and a UDP socket that hears the announcements; the simulated plug-in and the test
// mixer when a test opens them.

#include "tests/controlpanel/app/MixerFixture.h"

#include "controlpanel/app/remote/NetConnection.h"
#include "controlpanel/app/remote/ZELPAListener.h"
#include "controlpanel/app/remote/ZELPAServer.h"

#include "tests/support/FakeClock.h"
#include "tests/support/LoopbackClient.h"

#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace Veltaron::Testing {

using Tyx::Testing::LoopbackSocket;

/// A frame's header and payload as a client reads them.
struct ReceivedFrame
{
    ZELPAFrameHeader header {};
    std::vector<Tyx::uint8> payload;

    template <class T>
    T as () const
    {
        return ZELPA::decodePayload (payload.data (), Tyx::int32 (payload.size ())).as<T> ();
    }
    Tyx::uint16 type () const { return as<ZELPAHeader> ().type; }
};

class RemoteFixture : public MixerFixture
{
protected:
    /// Where the last test's clock stood: the server outlives each test and keeps times of its clock.
    static inline Tyx::int64 lastTime = 1000000;

    void SetUp () override
    {
        MixerFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        ASSERT_TRUE (announcements.openDatagram ());
        setVariable ("VELTARON_ANNOUNCE_PORT", std::to_string (announcements.port ()));
        // Far ahead of whatever an earlier test in this process left, so every period has passed.
        clock.emplace (lastTime + 1000000);
        server = ZELPAServer::instance ();
        ASSERT_NE (server, nullptr);
        server->reconfigure (RemoteSettings::fromEnvironment ());
        server->setMixers (mixers);
        server->removeAllConnections ();
        server->idle ();        // forgets the discovery records of earlier tests
        ASSERT_EQ (server->countDiscoveryEntries (), 0);
        while (!announcements.receiveDatagram (0).empty ())
            ;
        listener = Tyx::makeAuto<ZELPAListener> (server);
        listener->start ();
        ASSERT_NE (listener->getPort (), 0);
    }

    void TearDown () override
    {
        if (listener)
            listener->stop ();
        listener = nullptr;
        if (server)
        {
            server->removeAllConnections ();
            server->setMixers (nullptr);
        }
        if (clock)
            lastTime = clock->now ();
        clock.reset ();
        MixerFixture::TearDown ();
    }

    /// One idle of the server, the clock moved on by the time first.
    void tick (Tyx::int64 milliseconds = 5)
    {
        clock->advance (milliseconds);
        server->idle ();
    }

    /// Waits until the server lists the number of clients (the listener hands them over from its thread).
    bool waitForConnections (Tyx::int32 count)
    {
        for (int i = 0; i < 400; i++)
        {
            if (server->countConnections () == count)
                return true;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        return server->countConnections () == count;
    }

    /// A client connected and listed by the server.
    std::unique_ptr<LoopbackSocket> connect ()
    {
        auto client = std::make_unique<LoopbackSocket> ();
        const Tyx::int32 before = server->countConnections ();
        EXPECT_TRUE (client->connect (listener->getPort ()));
        EXPECT_TRUE (waitForConnections (before + 1));
        return client;
    }

    /// The frame of a message.
    template <class T>
    static std::vector<Tyx::uint8> frameOf (const T& message, Tyx::int32 length = Tyx::int32 (sizeof (T)))
    {
        Tyx::uint8 frame[ZELPA::kMaxFrame];
        const Tyx::int32 size = ZELPA::writeFrame (&message, length, frame);
        return std::vector<Tyx::uint8> (frame, frame + size);
    }

    /// Says hello for the device and lets the server read it.
    void hello (LoopbackSocket& client, Tyx::uint64 deviceID, const char* name = "test client")
    {
        ASSERT_TRUE (client.send (frameOf (ZELPA::makeHello (deviceID, name, "id"))));
        settle ();
    }

    /// A tick that reads what the clients sent: their sends return once the server's system holds the bytes.
    void settle () { tick (); }

    /// The next frame a client gets within the time, after a tick wrote out what waits for the clients; an
    /// empty payload and header when none came.
    ReceivedFrame receiveFrame (LoopbackSocket& client, int milliseconds = 1000)
    {
        tick (0);
        return readFrame (client, milliseconds);
    }

    /// Every frame that arrives within the time, after a tick wrote out what waits for the clients.
    std::vector<ReceivedFrame> receiveFrames (LoopbackSocket& client, int milliseconds = 200)
    {
        tick (0);
        std::vector<ReceivedFrame> frames;
        for (;;)
        {
            ReceivedFrame frame = readFrame (client, milliseconds);
            if (frame.header.magic == 0)
                return frames;
            frames.push_back (std::move (frame));
        }
    }

    /// The next frame on the client's socket within the time.
    static ReceivedFrame readFrame (LoopbackSocket& client, int milliseconds)
    {
        ReceivedFrame frame;
        const std::vector<Tyx::uint8> header = client.receive (ZELPA::kFrameHeaderSize, milliseconds);
        if (header.size () != size_t (ZELPA::kFrameHeaderSize))
            return frame;
        frame.header = ZELPA::readFrameHeader (header.data ());
        frame.payload = client.receive (frame.header.length, milliseconds);
        return frame;
    }

    /// The next frame to the client, with no tick: only what the event loop does between two ticks, delivering
    /// its queue. Empty when none came within two seconds.
    static ReceivedFrame awaitFrameBetweenTicks (LoopbackSocket& client)
    {
        Tyx::ISignalHandler* handler = GetSignalHandler ();
        ReceivedFrame frame;
        const auto deadline = std::chrono::steady_clock::now () + std::chrono::seconds (2);
        while (frame.header.magic == 0 && std::chrono::steady_clock::now () < deadline)
        {
            if (handler->waitForPending (10))
                handler->dispatchPending ();
            frame = readFrame (client, 5);
        }
        return frame;
    }

    std::optional<Tyx::Testing::FakeClock> clock;   ///< the server's and every timer's time; far ahead of the last test's
    ZELPAServer* server = nullptr;
    Tyx::AutoPtr<ZELPAListener> listener;
    LoopbackSocket announcements;       ///< where the server's announcements go
};

} // namespace Veltaron::Testing
