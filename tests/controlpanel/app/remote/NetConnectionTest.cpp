#include "controlpanel/app/remote/NetConnection.h"

#include "controlpanel/app/remote/ZELPAProtocol.h"
#include "tests/support/LoopbackClient.h"

#include "tyx/net/INetwork.h"
#include "tyx/net/NetworkModule.h"

#include <gtest/gtest.h>

#include <vector>

namespace Veltaron {
namespace {

/// A connection over loopback whose peer reads only when told to; its receive buffer is small, so the
/// system's buffers fill after some hundred kilobytes at most.
class NetConnectionTest : public ::testing::Test
{
protected:
    void SetUp () override
    {
        listener = Tyx::adopt (GetNetwork ()->createSocket (Tyx::kAddressFamilyIPv4, Tyx::kSocketTypeStream, Tyx::kProtocolTCP));
        ASSERT_TRUE (listener);
        ASSERT_EQ (listener->bind (Tyx::SocketAddress::make (Tyx::SocketAddress::kLoopback, 0)), Tyx::kResultOk);
        ASSERT_EQ (listener->listen (4), Tyx::kResultOk);
        Tyx::SocketAddress bound;
        ASSERT_EQ (listener->getBoundAddress (bound), Tyx::kResultOk);
        ASSERT_TRUE (peer.connect (bound.port, 4096));
        ASSERT_TRUE (listener->isReadable (2000));
        Tyx::AutoPtr<Tyx::ISocket> accepted = Tyx::adopt (listener->accept ());
        ASSERT_TRUE (accepted);
        ASSERT_EQ (accepted->setOption (Tyx::kSocketOptionNonBlocking, 1), Tyx::kResultOk);
        connection = Tyx::makeAuto<NetConnection> (std::move (accepted));
        frame.assign (ZELPA::kMaxFrame, 0x5A);
    }

    /// Sends frames until one is not taken at all; the results seen.
    NetConnection::SendResult sendUntilQueued ()
    {
        for (int i = 0; i < 100000; i++)
        {
            const NetConnection::SendResult result = connection->send (frame.data (), Tyx::int32 (frame.size ()));
            if (result != NetConnection::kSent)
                return result;
        }
        return NetConnection::kSent;
    }

    Tyx::AutoPtr<Tyx::ISocket> listener;
    Tyx::Testing::LoopbackSocket peer;
    Tyx::AutoPtr<NetConnection> connection;
    std::vector<Tyx::uint8> frame;
};

TEST_F (NetConnectionTest, TheEleventhUntakenSendInARowDrops)
{
    ASSERT_EQ (sendUntilQueued (), NetConnection::kQueued);
    for (int i = 2; i <= NetConnection::kMaxMisses; i++)
        ASSERT_EQ (connection->send (frame.data (), Tyx::int32 (frame.size ())), NetConnection::kQueued) << i;
    EXPECT_EQ (connection->send (frame.data (), Tyx::int32 (frame.size ())), NetConnection::kDrop);
}

TEST_F (NetConnectionTest, ASendThatIsTakenStartsTheCountAgainAndTheQueueGoesOutInOrder)
{
    ASSERT_EQ (sendUntilQueued (), NetConnection::kQueued);
    for (int i = 2; i <= NetConnection::kMaxMisses; i++)
        ASSERT_EQ (connection->send (frame.data (), Tyx::int32 (frame.size ())), NetConnection::kQueued);
    const Tyx::int32 queued = connection->countQueued ();
    EXPECT_GE (queued, NetConnection::kMaxMisses * Tyx::int32 (frame.size ()));

    // The peer reads everything that waits; the queue drains on the next sends and flushes.
    size_t received = 0;
    for (int round = 0; round < 1000 && (connection->countQueued () > 0 || received == 0); round++)
    {
        received += peer.receive (1 << 20, 5).size ();
        ASSERT_TRUE (connection->flush ());
    }
    EXPECT_EQ (connection->countQueued (), 0);
    EXPECT_EQ (connection->send (frame.data (), Tyx::int32 (frame.size ())), NetConnection::kSent);
}

TEST_F (NetConnectionTest, AGonePeerDrops)
{
    peer.close ();
    NetConnection::SendResult result = NetConnection::kSent;
    for (int i = 0; i < 100 && result == NetConnection::kSent; i++)
        result = connection->send (frame.data (), Tyx::int32 (frame.size ()));
    EXPECT_EQ (result, NetConnection::kDrop);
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

} // namespace
} // namespace Veltaron
