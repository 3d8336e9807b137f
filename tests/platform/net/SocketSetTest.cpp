// A thread wakes a set that waits without end.
#include "tyx/base/Unknown.h"
#include "tyx/net/INetwork.h"
#include "tyx/net/ISocket.h"
#include "tyx/net/ISocketSet.h"
#include "tyx/net/NetworkModule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace Tyx::Testing {

namespace {

/// UDP sockets on loopback, each bound to a port of its own, and a sender.
struct Datagrams
{
    // Answers null if the socket cannot be created or bound. Port 0 gives each socket a free port
    // of its own.
    static AutoPtr<ISocket> bound ()
    {
        AutoPtr<ISocket> socket = adopt (GetNetwork ()->createSocket (kAddressFamilyIPv4, kSocketTypeDatagram, kProtocolUDP));
        if (socket && socket->bind (SocketAddress::make (SocketAddress::kLoopback, 0)) != kResultOk)
            socket = nullptr;
        return socket;
    }

    // True only when the receiver's address can be read and exactly one byte goes out.
    static bool sendTo (ISocket* sender, ISocket* receiver)
    {
        SocketAddress address;
        const char byte = 'x';
        return receiver->getBoundAddress (address) == kResultOk && sender->sendTo (&byte, 1, address, 0) == 1;
    }
};

} // namespace

TEST (SocketSet, AnswersTheCookiesOfReadySocketsOnlyUntilTheyAreRead)
{
    AutoPtr<ISocketSet> set = adopt (GetNetwork ()->createSocketSet ());
    ASSERT_NE (set, nullptr);
    std::vector<AutoPtr<ISocket>> sockets;
    // The addresses of these integers serve as cookies. wait reports cookies rather than sockets,
    // which tells the test which socket is ready.
    int cookies[40] = {};
    for (int i = 0; i < 40; i++)
    {
        sockets.push_back (Datagrams::bound ());
        ASSERT_NE (sockets.back (), nullptr);
        ASSERT_EQ (set->add (sockets.back (), &cookies[i]), kResultOk);
    }
    // A socket already in the set answers kResultFalse, not an error.
    EXPECT_EQ (set->add (sockets[0], &cookies[0]), kResultFalse) << "in the set already";
    // There are 64 slots, more than the 40 sockets, so room never limits the answer here.
    void* ready[64] = {};
    EXPECT_EQ (set->wait (0, ready, 64), 0) << "nothing to read";

    AutoPtr<ISocket> sender = Datagrams::bound ();
    ASSERT_TRUE (Datagrams::sendTo (sender, sockets[7]));
    ASSERT_TRUE (Datagrams::sendTo (sender, sockets[31]));
    // Both readable sockets are answered, in either order.
    ASSERT_EQ (set->wait (1000, ready, 64), 2);
    EXPECT_TRUE ((ready[0] == &cookies[7] && ready[1] == &cookies[31]) || (ready[0] == &cookies[31] && ready[1] == &cookies[7]));
    // wait reads nothing, so both sockets stay readable, but a room of 1 caps the answer at 1.
    ASSERT_EQ (set->wait (0, ready, 1), 1) << "still readable, and no more than the room";

    char byte;
    // Reading the byte drains socket 7, so only socket 31 is answered afterwards.
    ASSERT_EQ (sockets[7]->receive (&byte, 1, 0), 1);
    ASSERT_EQ (set->wait (0, ready, 64), 1);
    EXPECT_EQ (ready[0], &cookies[31]);
    EXPECT_EQ (set->remove (sockets[31]), kResultOk);
    // Removing a socket that is not in the set answers kResultFalse.
    EXPECT_EQ (set->remove (sockets[31]), kResultFalse);
    EXPECT_EQ (set->wait (0, ready, 64), 0) << "a removed socket is not answered";

    // A socket closed while in the set leaves it by itself.
    ASSERT_TRUE (Datagrams::sendTo (sender, sockets[3]));
    // The socket still has an unread byte when it is closed, yet it is no longer answered, and
    // adding it back is refused.
    sockets[3]->close ();
    EXPECT_EQ (set->wait (0, ready, 64), 0);
    EXPECT_EQ (set->add (sockets[3], &cookies[3]), kInvalidArgument);
}

TEST (SocketSet, AWakeEndsAWaitWithoutEndFromAnotherThreadAndOneBeforeItEndsTheNext)
{
    AutoPtr<ISocketSet> set = adopt (GetNetwork ()->createSocketSet ());
    ASSERT_NE (set, nullptr);
    void* ready[4];
    // A wake that comes before any wait is kept, so the wait without end (-1) returns 0 at once.
    set->wake ();
    EXPECT_EQ (set->wait (-1, ready, 4), 0) << "woken before it waited";
    EXPECT_EQ (set->wait (0, ready, 4), 0);

    const auto start = std::chrono::steady_clock::now ();
    // The thread wakes the set after 50 ms. The check for at least 40 ms shows that the wait
    // blocked until the wake, with some slack for timer coarseness.
    std::thread waker ([&set] {
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        set->wake ();
    });
    EXPECT_EQ (set->wait (-1, ready, 4), 0);
    waker.join ();
    EXPECT_GE (std::chrono::steady_clock::now () - start, std::chrono::milliseconds (40));
}

TEST (SocketSet, AnInnerSetIsAnsweredOnceUntilRearmed)
{
    AutoPtr<ISocketSet> outer = adopt (GetNetwork ()->createSocketSet ());
    AutoPtr<ISocketSet> inner = adopt (GetNetwork ()->createSocketSet ());
    ASSERT_TRUE (outer && inner);
    AutoPtr<ISocket> socket = Datagrams::bound ();
    AutoPtr<ISocket> sender = Datagrams::bound ();
    ASSERT_TRUE (socket && sender);
    int innerCookie = 0;
    // The socket's own cookie is null, and the outer set answers the inner set's cookie instead.
    ASSERT_EQ (inner->add (socket, nullptr), kResultOk);
    ASSERT_EQ (outer->addSet (inner, &innerCookie), kResultOk);
    // Adding the same inner set again answers kResultFalse, and a set cannot contain itself.
    EXPECT_EQ (outer->addSet (inner, &innerCookie), kResultFalse);
    EXPECT_EQ (outer->addSet (outer, &innerCookie), kInvalidArgument);
    EXPECT_EQ (inner->rearm (outer), kResultFalse) << "not an inner set of it";

    void* ready[4] = {};
    EXPECT_EQ (outer->wait (0, ready, 4), 0);
    // Another thread's socket becomes readable while this one waits without end.
    std::thread writer ([&] {
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        Datagrams::sendTo (sender, socket);
    });
    // The wait blocks until the writer thread's byte makes the inner set ready.
    ASSERT_EQ (outer->wait (-1, ready, 4), 1);
    writer.join ();
    EXPECT_EQ (ready[0], &innerCookie);
    EXPECT_EQ (outer->wait (0, ready, 4), 0) << "answered once, though the socket is still readable";
    EXPECT_EQ (inner->wait (0, ready, 4), 1) << "the inner set still answers its owner";

    // Rearming while the socket is still readable makes the outer set answer again at once.
    ASSERT_EQ (outer->rearm (inner), kResultOk);
    ASSERT_EQ (outer->wait (0, ready, 4), 1) << "rearmed while a socket is still readable";
    EXPECT_EQ (ready[0], &innerCookie);

    char byte;
    ASSERT_EQ (socket->receive (&byte, 1, 0), 1);
    // Once the byte is read, a rearm answers nothing, until a new byte arrives within 1000.
    ASSERT_EQ (outer->rearm (inner), kResultOk);
    EXPECT_EQ (outer->wait (0, ready, 4), 0) << "rearmed with nothing to read";
    ASSERT_TRUE (Datagrams::sendTo (sender, socket));
    EXPECT_EQ (outer->wait (1000, ready, 4), 1);
}

} // namespace Tyx::Testing
