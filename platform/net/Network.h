/*
 * Declares the process-wide network service: reference counting is forwarded to Unknown, and each
 * INetwork call is implemented over POSIX sockets.
 */
#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/net/INetwork.h"

namespace Tyx::Net {

/// The network service over POSIX sockets; one process-wide instance (GetNetwork).
class Network : public Unknown, public INetwork
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    // The forwarding settles which base's retain and release the class uses: Unknown's count.
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // INetwork
    ISocket* createSocket (int32 family, int32 type, int32 protocol) override;
    tresult getLocalAddress (SocketAddress& address) override;
    tresult getAddressText (const SocketAddress& address, char* text, int32 size) override;
    int32 waitReadable (ISocket* const* sockets, int32 count, int32 timeout, uint8* ready) override;
    ISocketSet* createSocketSet () override;
};

} // namespace Tyx::Net
