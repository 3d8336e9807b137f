#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

/// Address families, socket types and protocols of INetwork::createSocket (the numbers callers pass).
enum SocketKind : int32
{
    kAddressFamilyIPv4 = 2,
    kSocketTypeStream = 1,
    kSocketTypeDatagram = 2,
    kProtocolTCP = 6,
    kProtocolUDP = 17
};

/// Option numbers of ISocket::setOption.
enum SocketOption : int32
{
    kSocketOptionReuseAddress = 100,    ///< SO_REUSEADDR
    kSocketOptionBroadcast = 101,       ///< SO_BROADCAST
    kSocketOptionNonBlocking = 102,     ///< send, receive and connect return at once instead of waiting
    kSocketOptionNoDelay = 103,         ///< TCP_NODELAY: a write goes out at once, not held for an acknowledgement
    kSocketOptionReceiveBuffer = 104    ///< SO_RCVBUF: the value is the bytes asked for; the system may give less
};

/// Flags of ISocket::receive.
enum SocketReceiveFlags : int32
{
    kReceivePeek = 2                    ///< look at the waiting bytes without taking them off
};

/// Negative results of ISocket::send, receive and sendTo.
enum SocketResult : int32
{
    kSocketError = -1,                  ///< the socket failed or the peer is gone
    kSocketWouldBlock = -2              ///< a non-blocking socket has nothing to read or no room to write
};

/// An IPv4 address record of the network service. Port and address are numbers in host order
/// (127.0.0.1 is 0x7F000001); 0 is any address, 0xFFFFFFFF the broadcast address.
struct SocketAddress
{
    int32 size = 36;                    ///< the record's size; other sizes are refused
    int32 family = kAddressFamilyIPv4;  ///< 2, the only family served
    uint16 port = 0;
    uint16 reserved10 = 0;
    uint32 address = 0;
    uint8 reserved16[20] = {};

    static constexpr uint32 kAny = 0;
    static constexpr uint32 kBroadcast = 0xFFFFFFFFu;
    static constexpr uint32 kLoopback = 0x7F000001u;

    /// An IPv4 address and port.
    static constexpr SocketAddress make (uint32 address, uint16 port)
    {
        SocketAddress result;
        result.address = address;
        result.port = port;
        return result;
    }

    /// A record this service accepts (its size and family).
    constexpr bool isValid () const { return size == 36 && family == kAddressFamilyIPv4; }
};

static_assert (sizeof (SocketAddress) == 36);
static_assert (__builtin_offsetof (SocketAddress, family) == 4);
static_assert (__builtin_offsetof (SocketAddress, port) == 8);
static_assert (__builtin_offsetof (SocketAddress, address) == 12);

} // namespace Tyx
