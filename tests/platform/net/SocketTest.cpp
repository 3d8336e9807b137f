/*
 * Tests ISocket over loopback: TCP round trips with peeking, a frame that arrives in two parts,
 * UDP sends, a full send buffer, a peer that goes away, options, and failures on closed sockets
 * and bad arguments. Connection opens a listener on a free port, connects a client and accepts the
 * server end. peekFor polls with peeks until enough bytes wait. Calls answer byte counts or
 * negative codes such as kSocketWouldBlock and kSocketError, and getLastError gives errno values.
 */
#include "tyx/base/Unknown.h"
#include "tyx/net/INetwork.h"
#include "tyx/net/ISocket.h"
#include "tyx/net/NetworkModule.h"

#include "support/DescriptorsUsedUp.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace Tyx::Testing {

namespace {

const SocketAddress kLoopbackAnyPort = SocketAddress::make (SocketAddress::kLoopback, 0);

// The protocol follows the type: TCP for a stream socket, UDP for anything else.
AutoPtr<ISocket> makeSocket (int32 type)
{
    return adopt (GetNetwork ()->createSocket (kAddressFamilyIPv4, type, type == kSocketTypeStream ? kProtocolTCP : kProtocolUDP));
}

/// A loopback TCP connection: the listening socket, the client and the accepted end.
struct Connection
{
    // The listener and client are created along with the Connection, but server stays null until
    // open succeeds.
    AutoPtr<ISocket> listener = makeSocket (kSocketTypeStream);
    AutoPtr<ISocket> client = makeSocket (kSocketTypeStream);
    AutoPtr<ISocket> server;

    bool open ()
    {
        SocketAddress bound;
        // Each step needs the one before it, and any failure answers false. The reuse option is
        // set before bind. A port of 0 would mean nothing was assigned. The readability wait of up
        // to 2000 makes sure the client is queued, so accept does not come back empty.
        if (!listener || !client || listener->setOption (kSocketOptionReuseAddress, 1) != kResultOk
            || listener->bind (kLoopbackAnyPort) != kResultOk || listener->listen (4) != kResultOk
            || listener->getBoundAddress (bound) != kResultOk || bound.port == 0
            || client->connect (SocketAddress::make (SocketAddress::kLoopback, bound.port)) != kResultOk
            || !listener->isReadable (2000))
            return false;
        // adopt takes over the reference that accept hands back.
        server = adopt (listener->accept ());
        return server != nullptr;
    }
};

/// Peeks until at least size bytes wait (or two seconds pass); the count seen last.
int32 peekFor (ISocket* socket, char* buffer, int32 size)
{
    // There are up to 200 rounds, each waiting up to 10 for readability, and a round with nothing
    // readable leaves seen as it was. A peek keeps the bytes queued, so later rounds see the count
    // grow, for example 3 and then 10. A negative count is returned at once.
    int32 seen = 0;
    for (int round = 0; round < 200 && seen < size; round++)
    {
        if (!socket->isReadable (10))
            continue;
        seen = socket->receive (buffer, size, kReceivePeek);
        if (seen < 0)
            return seen;
    }
    return seen;
}

} // namespace

TEST (NetSocket, TcpRoundTripWithPeekAndANeverWaitingAccept)
{
    AutoPtr<ISocket> lonely = makeSocket (kSocketTypeStream);
    ASSERT_NE (lonely, nullptr);
    ASSERT_EQ (lonely->bind (kLoopbackAnyPort), kResultOk);
    ASSERT_EQ (lonely->listen (4), kResultOk);
    // A blocking listening socket with nobody waiting: accept answers at once (else this test hangs).
    EXPECT_EQ (lonely->accept (), nullptr);
    EXPECT_FALSE (lonely->isReadable (0));

    Connection connection;
    ASSERT_TRUE (connection.open ());
    // The only client was taken by open, so a second accept answers null.
    EXPECT_EQ (connection.listener->accept (), nullptr);     // the one client was taken already

    ASSERT_EQ (connection.client->send ("hello", 5, 0), 5);
    char buffer[16] = {};
    ASSERT_EQ (peekFor (connection.server, buffer, 5), 5);
    EXPECT_EQ (std::string (buffer, 5), "hello");
    std::memset (buffer, 0, sizeof (buffer));
    // The buffer has room for 16 bytes, but only the 5 peeked bytes are there.
    EXPECT_EQ (connection.server->receive (buffer, sizeof (buffer), 0), 5);     // peeking left it waiting
    EXPECT_EQ (std::string (buffer, 5), "hello");
    // The real receive drained the stream, so nothing remains to read.
    EXPECT_FALSE (connection.server->isReadable (0));

    ASSERT_EQ (connection.server->send ("back", 4, 0), 4);
    ASSERT_TRUE (connection.client->isReadable (2000));
    EXPECT_EQ (connection.client->receive (buffer, sizeof (buffer), 0), 4);
    EXPECT_EQ (std::string (buffer, 4), "back");
}

TEST (NetSocket, AFrameSplitOverTwoSendsIsWholeOnceBothArrived)
{
    Connection connection;
    ASSERT_TRUE (connection.open ());
    const unsigned char frame[10] = {0x11, 0x00, 0x55, 0xAA, 0x02, 0x00, 0x00, 0x00, 'o', 'k'};
    // The frame is sent as 3 bytes and then 7.
    ASSERT_EQ (connection.client->send (frame, 3, 0), 3);
    char buffer[16] = {};
    EXPECT_EQ (peekFor (connection.server, buffer, 3), 3);
    // A peek that asks for 8 bytes answers only the 3 that have arrived, since a stream keeps no
    // frame boundaries.
    EXPECT_EQ (connection.server->receive (buffer, 8, kReceivePeek), 3);          // only the first part so far
    ASSERT_EQ (connection.client->send (frame + 3, 7, 0), 7);
    // Once both parts have arrived, all 10 bytes can be peeked and then received in one call.
    ASSERT_EQ (peekFor (connection.server, buffer, 10), 10);
    EXPECT_EQ (connection.server->receive (buffer, 10, 0), 10);
    EXPECT_EQ (std::memcmp (buffer, frame, 10), 0);
}

TEST (NetSocket, UdpRoundTripAndSendTo)
{
    AutoPtr<ISocket> receiver = makeSocket (kSocketTypeDatagram);
    AutoPtr<ISocket> sender = makeSocket (kSocketTypeDatagram);
    ASSERT_NE (receiver, nullptr);
    ASSERT_NE (sender, nullptr);
    // Both options must be accepted before bind. Broadcast is only checked for being accepted.
    ASSERT_EQ (receiver->setOption (kSocketOptionReuseAddress, 1), kResultOk);
    ASSERT_EQ (receiver->setOption (kSocketOptionBroadcast, 1), kResultOk);
    ASSERT_EQ (receiver->bind (kLoopbackAnyPort), kResultOk);
    SocketAddress bound;
    ASSERT_EQ (receiver->getBoundAddress (bound), kResultOk);
    // Binding to loopback with port 0 keeps the loopback address and assigns a nonzero port.
    EXPECT_EQ (bound.address, SocketAddress::kLoopback);
    ASSERT_NE (bound.port, 0);

    ASSERT_EQ (sender->sendTo ("datagram", 8, bound, 0), 8);
    ASSERT_TRUE (receiver->isReadable (2000));
    char buffer[32] = {};
    // A peek answers the whole datagram length, 8, and leaves the datagram for the receive that
    // follows.
    EXPECT_EQ (receiver->receive (buffer, sizeof (buffer), kReceivePeek), 8);
    EXPECT_EQ (receiver->receive (buffer, sizeof (buffer), 0), 8);
    EXPECT_EQ (std::string (buffer, 8), "datagram");

    // Non-blocking with nothing waiting: an answer at once that says so.
    ASSERT_EQ (receiver->setOption (kSocketOptionNonBlocking, 1), kResultOk);
    EXPECT_EQ (receiver->receive (buffer, sizeof (buffer), 0), kSocketWouldBlock);
}

TEST (NetSocket, NotWritableAgainstAPeerThatNeverReads)
{
    Connection connection;
    ASSERT_TRUE (connection.open ());
    // In non-blocking mode, a send that does not fit answers kSocketWouldBlock instead of waiting.
    ASSERT_EQ (connection.client->setOption (kSocketOptionNonBlocking, 1), kResultOk);
    EXPECT_TRUE (connection.client->isWritable (0));
    char chunk[65536] = {};
    int32 result = 0;
    // The server never reads, so chunks of 65536 bytes fill the buffers. The loop stops at the
    // first negative result or after 10000 tries.
    for (int i = 0; i < 10000 && result >= 0; i++)
        result = connection.client->send (chunk, sizeof (chunk), 0);
    EXPECT_EQ (result, kSocketWouldBlock);
    // The socket stays unwritable even after waiting 50.
    EXPECT_FALSE (connection.client->isWritable (50));
}

TEST (NetSocket, SendingToAClosedPeerFailsWithoutSigpipe)
{
    Connection connection;
    ASSERT_TRUE (connection.open ());
    connection.server->close ();
    // Releasing drops the test's last hold on the closed server end.
    connection.server.release ();
    // The first send may still be taken; the peer's reset then fails the next ones. SIGPIPE would end the test.
    int32 result = 0;
    // Each try first waits briefly for writability, which gives the reset time to arrive. The loop
    // ends at the first negative result.
    for (int i = 0; i < 200 && result >= 0; i++)
    {
        connection.client->isWritable (10);
        result = connection.client->send ("x", 1, 0);
    }
    EXPECT_EQ (result, kSocketError);

    // And receiving from a closed peer answers 0 (after the reset, an error): never a wait.
    ASSERT_TRUE (connection.client->isReadable (2000));
    char byte;
    // A closed peer answers 0, or a negative code after the reset, and never blocks.
    EXPECT_LE (connection.client->receive (&byte, 1, 0), 0);
}

TEST (NetSocket, ReceiveAnswersZeroWhenThePeerEnds)
{
    Connection connection;
    ASSERT_TRUE (connection.open ());
    connection.client.release ();           // the last reference closes it
    ASSERT_TRUE (connection.server->isReadable (2000));
    char byte;
    // Even a peek answers 0 at the end of the stream.
    EXPECT_EQ (connection.server->receive (&byte, 1, kReceivePeek), 0);
}

TEST (NetSocket, NoDelayIsAnOptionOfStreamSockets)
{
    Connection connection;
    ASSERT_TRUE (connection.open ());
    EXPECT_EQ (connection.server->setOption (kSocketOptionNoDelay, 1), kResultOk);
    EXPECT_EQ (connection.client->setOption (kSocketOptionNoDelay, 0), kResultOk);
    AutoPtr<ISocket> datagram = makeSocket (kSocketTypeDatagram);
    ASSERT_NE (datagram, nullptr);
    EXPECT_EQ (datagram->setOption (kSocketOptionNoDelay, 1), kResultFailed) << "known, but not for UDP";
}

TEST (NetSocket, ClosedSocketsAndBadArgumentsFail)
{
    AutoPtr<ISocket> socket = makeSocket (kSocketTypeDatagram);
    ASSERT_NE (socket, nullptr);
    // A fresh socket reports no error, and a failing call then sets the errno value it reports.
    EXPECT_EQ (socket->getLastError (), 0);
    // An unknown option number is refused with kInvalidArgument, and the last error becomes
    // EINVAL.
    EXPECT_EQ (socket->setOption (99, 1), kInvalidArgument);
    EXPECT_EQ (socket->getLastError (), EINVAL);
    SocketAddress wrongSize = kLoopbackAnyPort;
    // Each copy differs from what make sets in a single field, the size or the family.
    wrongSize.size = 16;
    SocketAddress wrongFamily = kLoopbackAnyPort;
    wrongFamily.family = 10;
    EXPECT_EQ (socket->bind (wrongSize), kInvalidArgument);
    EXPECT_EQ (socket->bind (wrongFamily), kInvalidArgument);
    // Unlike bind, sendTo reports the bad address as kSocketError rather than kInvalidArgument.
    EXPECT_EQ (socket->sendTo ("x", 1, wrongSize, 0), kSocketError);
    // A null buffer with a length of 4 fails as well.
    EXPECT_EQ (socket->send (nullptr, 4, 0), kSocketError);

    socket->close ();
    char byte;
    // After close, calls fail and the last error becomes EBADF.
    EXPECT_EQ (socket->bind (kLoopbackAnyPort), kResultFailed);
    EXPECT_EQ (socket->getLastError (), EBADF);
    EXPECT_EQ (socket->receive (&byte, 1, 0), kSocketError);
    EXPECT_FALSE (socket->isReadable (0));
    EXPECT_FALSE (socket->isWritable (0));
    SocketAddress bound;
    EXPECT_EQ (socket->getBoundAddress (bound), kResultFailed);
}

TEST (NetSocket, ANullAcceptSaysWhetherNobodyWaitedOrWhyTheClientCouldNotBeTaken)
{
    AutoPtr<ISocket> listener = makeSocket (kSocketTypeStream);
    AutoPtr<ISocket> client = makeSocket (kSocketTypeStream);
    ASSERT_NE (listener, nullptr);
    ASSERT_NE (client, nullptr);
    SocketAddress bound;
    ASSERT_EQ (listener->bind (kLoopbackAnyPort), kResultOk);
    ASSERT_EQ (listener->listen (4), kResultOk);
    ASSERT_EQ (listener->getBoundAddress (bound), kResultOk);
    // With nobody waiting, accept answers null with EAGAIN or EWOULDBLOCK as its error.
    EXPECT_EQ (listener->accept (), nullptr);
    const int32 nobody = listener->getLastError ();
    EXPECT_TRUE (nobody == EAGAIN || nobody == EWOULDBLOCK) << nobody;
    {
        // While usedUp is in scope, a queued client cannot be taken, and accept reports EMFILE.
        DescriptorsUsedUp usedUp;
        ASSERT_TRUE (usedUp.isSet ());
        ASSERT_EQ (client->connect (SocketAddress::make (SocketAddress::kLoopback, bound.port)), kResultOk);
        ASSERT_TRUE (listener->isReadable (2000));
        EXPECT_EQ (listener->accept (), nullptr);
        EXPECT_EQ (listener->getLastError (), EMFILE);
    }
    // The client waited meanwhile.
    EXPECT_NE (AutoPtr<ISocket> (adopt (listener->accept ())), nullptr);
}

} // namespace Tyx::Testing
