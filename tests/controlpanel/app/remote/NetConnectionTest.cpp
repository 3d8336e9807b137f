#include "controlpanel/app/remote/NetConnection.h"

#include "controlpanel/app/remote/ZELPAProtocol.h"
#include "tests/support/LoopbackClient.h"

#include "tyx/net/INetwork.h"
#include "tyx/net/NetworkModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Veltaron {
namespace {

/// A socket that records every write and takes at most as many bytes per write as the test allows.
class CountingSocket : public Tyx::Unknown, public Tyx::ISocket
{
public:
    Tyx::tresult queryInterface (Tyx::UIDRef iid, void** object) override
    {
        if (Tyx::answerInterface<Tyx::ISocket> (this, iid, object))
            return Tyx::kResultOk;
        return Tyx::Unknown::queryInterface (iid, object);
    }
    Tyx::uint32 retain () override { return Tyx::Unknown::retain (); }
    Tyx::uint32 release () override { return Tyx::Unknown::release (); }

    Tyx::tresult setOption (Tyx::int32, Tyx::int32) override { return Tyx::kResultOk; }
    Tyx::tresult bind (const Tyx::SocketAddress&) override { return Tyx::kResultFailed; }
    Tyx::tresult listen (Tyx::int32) override { return Tyx::kResultFailed; }
    Tyx::ISocket* accept () override { return nullptr; }
    Tyx::tresult connect (const Tyx::SocketAddress&) override { return Tyx::kResultFailed; }
    bool isReadable (Tyx::int32) override { return false; }
    bool isWritable (Tyx::int32) override { return true; }
    Tyx::int32 send (const void* data, Tyx::int32 size, Tyx::int32) override
    {
        writes.push_back (size);
        if (failing)
            return Tyx::kSocketError;
        const Tyx::int32 taken = std::min (size, room);
        if (taken == 0)
            return Tyx::kSocketWouldBlock;
        const auto* bytes = static_cast<const Tyx::uint8*> (data);
        received.insert (received.end (), bytes, bytes + taken);
        return taken;
    }
    Tyx::int32 receive (void*, Tyx::int32, Tyx::int32) override { return Tyx::kSocketWouldBlock; }
    Tyx::int32 sendTo (const void*, Tyx::int32, const Tyx::SocketAddress&, Tyx::int32) override { return Tyx::kSocketError; }
    Tyx::tresult getBoundAddress (Tyx::SocketAddress&) override { return Tyx::kResultFailed; }
    void close () override {}
    Tyx::int32 getLastError () override { return 0; }

    Tyx::int32 room = 1 << 30;             ///< bytes one write takes
    bool failing = false;
    std::vector<Tyx::int32> writes;        ///< the size of every write asked for
    std::vector<Tyx::uint8> received;
};

class NetConnectionTest : public ::testing::Test
{
protected:
    void SetUp () override
    {
        socket = Tyx::makeAuto<CountingSocket> ();
        connection = Tyx::makeAuto<NetConnection> (Tyx::AutoPtr<Tyx::ISocket> (socket));
    }

    /// A frame of the size whose bytes count up from the first.
    static std::vector<Tyx::uint8> frame (Tyx::int32 size, Tyx::uint8 first)
    {
        std::vector<Tyx::uint8> bytes (size_t (size), 0);
        for (size_t i = 0; i < bytes.size (); i++)
            bytes[i] = Tyx::uint8 (first + i);
        return bytes;
    }

    NetConnection::SendResult send (const std::vector<Tyx::uint8>& bytes, Tyx::int64 time = 0)
    {
        return connection->send (bytes.data (), Tyx::int32 (bytes.size ()), time);
    }

    Tyx::AutoPtr<CountingSocket> socket;
    Tyx::AutoPtr<NetConnection> connection;
};

TEST_F (NetConnectionTest, FramesWaitForTheFlushAndLeaveInOneWriteInOrder)
{
    std::vector<Tyx::uint8> expected;
    for (Tyx::uint8 i = 0; i < 5; i++)
    {
        const std::vector<Tyx::uint8> bytes = frame (62, Tyx::uint8 (i * 62));
        ASSERT_EQ (send (bytes), NetConnection::kQueued);
        expected.insert (expected.end (), bytes.begin (), bytes.end ());
    }
    EXPECT_TRUE (socket->writes.empty ()) << "nothing is written before the flush";
    ASSERT_TRUE (connection->flush (0));
    EXPECT_EQ (socket->writes, std::vector<Tyx::int32> {5 * 62});
    EXPECT_EQ (socket->received, expected);
    EXPECT_EQ (connection->countQueued (), 0);
    ASSERT_TRUE (connection->flush (0));
    EXPECT_EQ (socket->writes.size (), 1u) << "an empty queue writes nothing";
}

TEST_F (NetConnectionTest, WhatTheSocketDoesNotTakeWaitsUntilItHasTakenNothingForTooLong)
{
    socket->room = 100;
    const std::vector<Tyx::uint8> bytes = frame (263, 0);
    ASSERT_EQ (send (bytes), NetConnection::kQueued);
    ASSERT_TRUE (connection->flush (0));
    EXPECT_EQ (connection->countQueued (), 163);

    socket->room = 0;
    EXPECT_TRUE (connection->flush (1000));
    EXPECT_TRUE (connection->flush (1000 + NetConnection::kSendStall)) << "a stalled client is borne its time";
    socket->room = 1;
    EXPECT_TRUE (connection->flush (1000 + NetConnection::kSendStall + 1)) << "a byte taken starts the time again";
    socket->room = 0;
    EXPECT_TRUE (connection->flush (5000));
    EXPECT_FALSE (connection->flush (5000 + NetConnection::kSendStall + 1));

    socket->room = 1 << 30;
    ASSERT_TRUE (connection->flush (0));
    EXPECT_EQ (socket->received, bytes);
}

TEST_F (NetConnectionTest, ALongQueueIsWrittenAheadAndAnOverflowDrops)
{
    const std::vector<Tyx::uint8> bytes = frame (ZELPA::kMaxFrame, 0);
    Tyx::int32 frames = 0;
    while (connection->countQueued () + ZELPA::kMaxFrame <= NetConnection::kWriteAhead)
        ASSERT_EQ (send (bytes), NetConnection::kQueued) << ++frames;
    EXPECT_TRUE (socket->writes.empty ());
    ASSERT_EQ (send (bytes), NetConnection::kQueued);
    ASSERT_EQ (socket->writes.size (), 1u) << "the queue went out before it grew past the write-ahead";
    EXPECT_LE (socket->writes[0], NetConnection::kWriteAhead);

    socket->room = 0;
    NetConnection::SendResult result = NetConnection::kQueued;
    for (int i = 0; i < 1000 && result == NetConnection::kQueued; i++)
        result = send (bytes);
    EXPECT_EQ (result, NetConnection::kDrop);
    EXPECT_LE (connection->countQueued (), NetConnection::kMaxQueued);
}

TEST_F (NetConnectionTest, AFailedSocketDrops)
{
    ASSERT_EQ (send (frame (20, 0)), NetConnection::kQueued);
    socket->failing = true;
    EXPECT_FALSE (connection->flush (0));
}

TEST_F (NetConnectionTest, AHelloAsksForOneFullStateAtATime)
{
    EXPECT_FALSE (connection->isFullStateDue ());
    connection->requestFullState ();
    connection->requestFullState ();
    ASSERT_TRUE (connection->isFullStateDue ());
    socket->room = 0;
    ASSERT_EQ (send (frame (200, 0)), NetConnection::kQueued);
    connection->fullStateSent ();
    EXPECT_FALSE (connection->isFullStateDue ());

    connection->requestFullState ();
    ASSERT_TRUE (connection->flush (0));
    EXPECT_FALSE (connection->isFullStateDue ()) << "the last one still waits in the queue";
    socket->room = 150;
    ASSERT_TRUE (connection->flush (0));
    EXPECT_FALSE (connection->isFullStateDue ());
    ASSERT_EQ (send (frame (30, 0)), NetConnection::kQueued);      // queued after the full state
    ASSERT_TRUE (connection->flush (0));
    EXPECT_TRUE (connection->isFullStateDue ()) << "the full state left; what follows it does not hold it back";
}

TEST_F (NetConnectionTest, EmptyReadsAreBorneTenTimesInARow)
{
    for (int i = 0; i < NetConnection::kMaxMisses; i++)
        EXPECT_FALSE (connection->countEmptyRead ());
    connection->readSucceeded ();
    for (int i = 0; i < NetConnection::kMaxMisses; i++)
        EXPECT_FALSE (connection->countEmptyRead ());
    EXPECT_TRUE (connection->countEmptyRead ());
}

/// Over a real loopback connection: a peer that went away makes the flush fail.
TEST (NetConnectionLoopback, AGonePeerDrops)
{
    Tyx::AutoPtr<Tyx::ISocket> listener =
        Tyx::adopt (GetNetwork ()->createSocket (Tyx::kAddressFamilyIPv4, Tyx::kSocketTypeStream, Tyx::kProtocolTCP));
    ASSERT_TRUE (listener);
    ASSERT_EQ (listener->bind (Tyx::SocketAddress::make (Tyx::SocketAddress::kLoopback, 0)), Tyx::kResultOk);
    ASSERT_EQ (listener->listen (4), Tyx::kResultOk);
    Tyx::SocketAddress bound;
    ASSERT_EQ (listener->getBoundAddress (bound), Tyx::kResultOk);
    Tyx::Testing::LoopbackSocket peer;
    ASSERT_TRUE (peer.connect (bound.port));
    ASSERT_TRUE (listener->isReadable (2000));
    Tyx::AutoPtr<Tyx::ISocket> accepted = Tyx::adopt (listener->accept ());
    ASSERT_TRUE (accepted);
    ASSERT_EQ (accepted->setOption (Tyx::kSocketOptionNonBlocking, 1), Tyx::kResultOk);
    auto connection = Tyx::makeAuto<NetConnection> (std::move (accepted));
    peer.close ();
    const std::vector<Tyx::uint8> bytes (ZELPA::kMaxFrame, 0x5A);
    bool flushed = true;
    for (int i = 0; i < 100 && flushed; i++)
    {
        flushed = connection->send (bytes.data (), Tyx::int32 (bytes.size ()), 0) == NetConnection::kQueued
                  && connection->flush (0);
    }
    EXPECT_FALSE (flushed);
}

} // namespace
} // namespace Veltaron
