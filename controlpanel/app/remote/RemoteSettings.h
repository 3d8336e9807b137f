#pragma once

#include "tyx/base/Types.h"

#include <string>

namespace Veltaron {

/// Where the remote-control server listens, announces and hears discovery records: the product's values,
/// overridden from the environment so that tests and local runs stay on loopback. Port 0 takes a free port.
struct RemoteSettings
{
    Tyx::uint32 bindAddress = 0;                ///< the listener's and the discovery socket's address (0: any)
    bool hasBindAddress = false;                ///< VELTARON_REMOTE_ADDRESS was given
    Tyx::uint16 port = 7069;                    ///< VELTARON_REMOTE_PORT: TCP clients
    Tyx::uint32 announceAddress = 0xFFFFFFFFu;  ///< VELTARON_ANNOUNCE_ADDRESS: where announcements go
    Tyx::uint16 announcePort = 7070;            ///< VELTARON_ANNOUNCE_PORT
    Tyx::uint16 discoveryPort = 7071;           ///< VELTARON_DISCOVERY_PORT

    /// The settings from the environment; a malformed value gives the default and a warning that names it.
    static RemoteSettings fromEnvironment ();

    /// Reads a dotted-decimal IPv4 address ("127.0.0.1"); false for anything else.
    static bool parseAddress (const char* text, Tyx::uint32& address);
    /// Reads a decimal port 0..65535; false for anything else.
    static bool parsePort (const char* text, Tyx::uint16& port);
    /// The dotted-decimal text of an address.
    static std::string addressText (Tyx::uint32 address);
};

} // namespace Veltaron
