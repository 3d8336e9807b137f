/*
 * Implements the INetwork service over POSIX calls. createSocket maps the interface's family, type
 * and protocol codes to a native IPv4 descriptor and wraps it in a Socket. getLocalAddress scans
 * the interfaces with getifaddrs, and waitReadable polls several sockets at once by reaching their
 * descriptors through Socket::fromInterface. Socket sets come from SocketSet::create, and the
 * service keeps no state of its own.
 */
#include "Network.h"

#include "Socket.h"
#include "SocketSet.h"

#include <cstdio>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace Tyx::Net {

tresult Network::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<INetwork> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

ISocket* Network::createSocket (int32 family, int32 type, int32 protocol)
{
    // Only IPv4 is served; any other family answers null before a descriptor is made.
    if (family != kAddressFamilyIPv4)
        return nullptr;
    int nativeType;
    int nativeProtocol;
    // Protocol 0 takes the type's usual protocol, so stream with 0 becomes TCP and datagram with 0
    // becomes UDP; mixed pairs such as stream with kProtocolUDP fall through to the null answer.
    if (type == kSocketTypeStream && (protocol == kProtocolTCP || protocol == 0))
    {
        nativeType = SOCK_STREAM;
        nativeProtocol = IPPROTO_TCP;
    }
    else if (type == kSocketTypeDatagram && (protocol == kProtocolUDP || protocol == 0))
    {
        nativeType = SOCK_DGRAM;
        nativeProtocol = IPPROTO_UDP;
    }
    else
        return nullptr;

    // SOCK_CLOEXEC keeps the descriptor from passing to programs started with exec.
    int descriptor = ::socket (AF_INET, nativeType | SOCK_CLOEXEC, nativeProtocol);
    if (descriptor < 0)
        return nullptr;
    auto* socket = new Socket (descriptor);
    // Unknown's operator new answers null instead of throwing: the descriptor must not leak then.
    if (!socket)
        ::close (descriptor);
    return socket;
}

tresult Network::getLocalAddress (SocketAddress& address)
{
    // Set first so that a failed getifaddrs, or a scan that finds nothing, still answers loopback
    // with kResultOk.
    address = SocketAddress::make (SocketAddress::kLoopback, 0);
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs (&interfaces) != 0)
        return kResultOk;
    for (ifaddrs* entry = interfaces; entry; entry = entry->ifa_next)
    {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* native = reinterpret_cast<const sockaddr_in*> (entry->ifa_addr);
        uint32 value = ntohl (native->sin_addr.s_addr);
        // Also skips any 127.x.x.x address, whether or not its interface carries the loopback
        // flag.
        if ((value >> 24) == 127)
            continue;
        address = SocketAddress::make (value, 0);
        break;
    }
    ::freeifaddrs (interfaces);
    return kResultOk;
}

tresult Network::getAddressText (const SocketAddress& address, char* text, int32 size)
{
    if (!text || size <= 0)
        return kInvalidArgument;
    if (size < 16 || !address.isValid ())
    {
        text[0] = 0;
        return kInvalidArgument;
    }
    uint32 value = address.address;
    std::snprintf (text, static_cast<size_t> (size), "%u.%u.%u.%u", value >> 24, (value >> 16) & 255, (value >> 8) & 255,
                   value & 255);
    return kResultOk;
}

int32 Network::waitReadable (ISocket* const* sockets, int32 count, int32 timeout, uint8* ready)
{
    // A count of 0 needs no arrays: poll then only waits out the time-out, and 0 is answered.
    if (count < 0 || (count > 0 && (!sockets || !ready)))
        return kResultFailed;
    std::vector<pollfd> fds (static_cast<size_t> (count));
    for (int32 i = 0; i < count; i++)
    {
        Socket* socket = Socket::fromInterface (sockets[i]);
        // poll passes over negative descriptors, so a missing or closed socket is simply never ready.
        fds[static_cast<size_t> (i)] = {socket ? socket->getDescriptor () : -1, POLLIN, 0};
    }
    int result = Socket::pollRetrying (fds.data (), count, timeout);
    if (result < 0)
        return kResultFailed;
    int32 readyCount = 0;
    for (int32 i = 0; i < count; i++)
    {
        // A skipped entry (fd -1) is never ready; an error or hang-up counts as readable so that a
        // following receive reports it.
        bool isReady = fds[static_cast<size_t> (i)].fd >= 0
                       && (fds[static_cast<size_t> (i)].revents & (POLLIN | POLLERR | POLLHUP)) != 0;
        ready[i] = isReady ? 1 : 0;
        readyCount += isReady ? 1 : 0;
    }
    return readyCount;
}

ISocketSet* Network::createSocketSet ()
{
    return SocketSet::create ();
}

} // namespace Tyx::Net
