#pragma once

#include "tyx/base/IUnknown.h"
#include "tyx/net/SocketAddress.h"

namespace Tyx {

class ISocket;
class ISocketSet;

/// The network service: IPv4 sockets over TCP and UDP, and the computer's own address.
class INetwork : public IUnknown
{
public:
    /// A new socket (one reference for the caller): family kAddressFamilyIPv4, type kSocketTypeStream with
    /// kProtocolTCP (or 0) or kSocketTypeDatagram with kProtocolUDP (or 0); null for anything else or on failure.
    virtual ISocket* createSocket (int32 family, int32 type, int32 protocol) = 0;
    /// The computer's address on the network: the first IPv4 address of an interface that is up and not
    /// loopback, else 127.0.0.1. The port is 0.
    virtual tresult getLocalAddress (SocketAddress& address) = 0;
    /// The dotted-decimal text of an address ("192.168.1.20"), zero-terminated; kInvalidArgument (and the
    /// empty text) when size is below 16.
    virtual tresult getAddressText (const SocketAddress& address, char* text, int32 size) = 0;
    /// Waits until one of the sockets is readable (as ISocket::isReadable) or the time-out (ms) passes; sets
    /// ready[i] to 1 or 0 for each socket and answers how many are ready (0: the time ran out), or
    /// kResultFailed. A null entry is never ready.
    virtual int32 waitReadable (ISocket* const* sockets, int32 count, int32 timeout, uint8* ready) = 0;
    /// A new, empty socket set (one reference for the caller), or null on failure: for a caller that waits on
    /// the same sockets again and again, or must be woken from another thread.
    virtual ISocketSet* createSocketSet () = 0;

    static constexpr UIDBytes iid = uidFromText ("{a3f06d19-7c2b-4e55-b8d4-91e6f2a05c37}");
};

} // namespace Tyx
