/*
 * Tests the network object returned by GetNetwork: which socket kinds it creates, waiting for
 * readability over an array of sockets, and turning an address into text. Sockets are adopted into
 * AutoPtr, so the reference each create call hands back is released at the end of its scope.
 */
#include "tyx/base/Unknown.h"
#include "tyx/net/INetwork.h"
#include "tyx/net/ISocket.h"
#include "tyx/net/NetworkModule.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Tyx::Testing {

namespace {

// Port 0 lets the system choose a free loopback port at bind time.
const SocketAddress kAnyLoopbackPort = SocketAddress::make (SocketAddress::kLoopback, 0);

AutoPtr<ISocket> makeDatagramSocket ()
{
    return adopt (GetNetwork ()->createSocket (kAddressFamilyIPv4, kSocketTypeDatagram, kProtocolUDP));
}

} // namespace

TEST (Network, CreatesOnlyIPv4StreamAndDatagramSockets)
{
    struct KindCase
    {
        const char* name;
        int32 family, type, protocol;
        bool made;
    };
    // Only pairings whose type and protocol agree are created, and protocol 0 is also accepted for
    // a stream socket.
    const KindCase cases[] = {
        {"tcp", 2, 1, 6, true},        {"udp", 2, 2, 17, true},       {"tcp, protocol 0", 2, 1, 0, true},
        {"ipv6", 10, 1, 6, false},     {"raw", 2, 3, 0, false},       {"stream over udp", 2, 1, 17, false},
        {"datagram over tcp", 2, 2, 6, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoPtr<ISocket> socket = adopt (GetNetwork ()->createSocket (c.family, c.type, c.protocol));
        EXPECT_EQ (socket != nullptr, c.made);
    }
}

TEST (Network, WaitsOverASetOfSockets)
{
    AutoPtr<ISocket> sockets[3] = {makeDatagramSocket (), makeDatagramSocket (), makeDatagramSocket ()};
    SocketAddress second;
    for (auto& socket : sockets)
        ASSERT_EQ (socket->bind (kAnyLoopbackPort), kResultOk);
    ASSERT_EQ (sockets[1]->getBoundAddress (second), kResultOk);

    // The fourth slot holds no socket, yet it still gets its own ready flag.
    ISocket* set[4] = {sockets[0], sockets[1], sockets[2], nullptr};
    // Every flag is preset to 9, so the zero sum afterwards shows that the wait wrote every slot,
    // including the null one.
    uint8 ready[4] = {9, 9, 9, 9};
    EXPECT_EQ (GetNetwork ()->waitReadable (set, 4, 0, ready), 0);
    EXPECT_EQ (ready[0] + ready[1] + ready[2] + ready[3], 0);

    ASSERT_EQ (sockets[0]->sendTo ("ping", 4, second, 0), 4);
    // Only the socket the datagram was sent to is flagged, and the answer is the count of ready
    // sockets.
    EXPECT_EQ (GetNetwork ()->waitReadable (set, 4, 2000, ready), 1);
    EXPECT_EQ (ready[0], 0);
    EXPECT_EQ (ready[1], 1);
    EXPECT_EQ (ready[2], 0);
    EXPECT_EQ (ready[3], 0);
    // A negative count is refused with kResultFailed.
    EXPECT_EQ (GetNetwork ()->waitReadable (set, -1, 0, ready), kResultFailed);
}

TEST (Network, LocalAddressAndItsText)
{
    struct TextCase
    {
        uint32 address;
        const char* text;
    };
    // Addresses are integers with the first part in the top byte: for example, 0xC0A80114 splits
    // into C0, A8, 01 and 14, which gives 192.168.1.20.
    const TextCase cases[] = {{0x7F000001, "127.0.0.1"}, {0xC0A80114, "192.168.1.20"}, {0xFFFFFFFF, "255.255.255.255"},
                              {0, "0.0.0.0"}};
    char text[32];
    for (const auto& c : cases)
    {
        ASSERT_EQ (GetNetwork ()->getAddressText (SocketAddress::make (c.address, 7069), text, sizeof (text)), kResultOk);
        EXPECT_STREQ (text, c.text);
    }
    std::strcpy (text, "untouched");
    // With 15 bytes of room the call fails with kInvalidArgument, and it still leaves the buffer
    // empty rather than untouched.
    EXPECT_EQ (GetNetwork ()->getAddressText (SocketAddress::make (1, 0), text, 15), kInvalidArgument);
    EXPECT_STREQ (text, "");

    SocketAddress local;
    ASSERT_EQ (GetNetwork ()->getLocalAddress (local), kResultOk);
    EXPECT_TRUE (local.isValid ());
    EXPECT_NE (local.address, 0u);
    // Either the loopback fallback or an address of an interface that is not loopback.
    EXPECT_TRUE (local.address == SocketAddress::kLoopback || (local.address >> 24) != 127);
    EXPECT_EQ (TyxModuleMain (nullptr, 1), 1);
}

} // namespace Tyx::Testing
