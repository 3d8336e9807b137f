// Feeds the remote-control server what a client or a peer on the network sends, the first byte choosing the way
// in: even, a TCP byte stream cut into frames as a connection reads it (magic and length checked, the payload
// decoded from a zeroed copy and dispatched: hellos, parameter values, anything else); odd, up to eight
// discovery datagrams (the rest of the input cut into pieces by its bytes) sent over loopback to the server's
// discovery port and taken in one discovery round. Nothing crashes, leaks or reaches undefined behaviour, and no
// input makes the server answer anyone.

#include "controlpanel/app/remote/NetConnection.h"
#include "controlpanel/app/remote/RemoteSettings.h"
#include "controlpanel/app/remote/ZELPAProtocol.h"
#include "controlpanel/app/remote/ZELPAServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

Veltaron::ZELPAServer* server = nullptr;
int peer = -1;      ///< the datagram socket the "network" sends from

} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Loopback only, every port chosen by the system.
    setenv ("VELTARON_REMOTE_ADDRESS", "127.0.0.1", 1);
    setenv ("VELTARON_ANNOUNCE_ADDRESS", "127.0.0.1", 1);
    setenv ("VELTARON_REMOTE_PORT", "0", 1);
    setenv ("VELTARON_ANNOUNCE_PORT", "0", 1);
    setenv ("VELTARON_DISCOVERY_PORT", "0", 1);
    server = new Veltaron::ZELPAServer (Veltaron::RemoteSettings::fromEnvironment ());
    peer = socket (AF_INET, SOCK_DGRAM, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace Veltaron;
    if (size < 1)
        return 0;
    const uint8_t* bytes = data + 1;
    size_t left = size - 1;
    if ((data[0] & 1) == 0)
    {
        auto client = Tyx::makeAuto<NetConnection> (Tyx::AutoPtr<Tyx::ISocket> ());
        while (left >= size_t (ZELPA::kFrameHeaderSize))
        {
            const ZELPAFrameHeader header = ZELPA::readFrameHeader (bytes);
            if (!ZELPA::isAcceptableFrame (header))
                break;      // the server closes such a connection
            bytes += ZELPA::kFrameHeaderSize;
            left -= ZELPA::kFrameHeaderSize;
            if (left < header.length)
                break;      // the rest of the frame never came
            server->dispatch (client, ZELPA::decodePayload (bytes, Tyx::int32 (header.length)));
            bytes += header.length;
            left -= header.length;
        }
        return 0;
    }
    const Tyx::uint16 port = server->getDiscoveryPort ();
    if (peer < 0 || port == 0)
        return 0;
    sockaddr_in target {};
    target.sin_family = AF_INET;
    target.sin_port = htons (port);
    target.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    // Each datagram: a length byte (times two, so a whole record of 138 bytes fits), then its bytes.
    for (int count = 0; count < 8 && left > 0; count++)
    {
        const size_t length = std::min<size_t> (size_t (bytes[0]) * 2, left - 1);
        (void) sendto (peer, bytes + 1, length, 0, reinterpret_cast<const sockaddr*> (&target), sizeof (target));
        bytes += 1 + length;
        left -= 1 + length;
    }
    server->readDiscovery ();
    return 0;
}
