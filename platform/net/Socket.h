#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/net/ISocket.h"

#include <poll.h>

namespace Tyx::Net {

/// An IPv4 socket over a POSIX descriptor.
class Socket : public Unknown, public ISocket
{
public:
    explicit Socket (int descriptor);   ///< takes over the descriptor
    ~Socket () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ISocket
    tresult setOption (int32 option, int32 value) override;
    tresult bind (const SocketAddress& address) override;
    tresult listen (int32 backlog) override;
    ISocket* accept () override;
    tresult connect (const SocketAddress& address) override;
    bool isReadable (int32 timeout) override;
    bool isWritable (int32 timeout) override;
    int32 send (const void* data, int32 size, int32 flags) override;
    int32 receive (void* buffer, int32 size, int32 flags) override;
    int32 sendTo (const void* data, int32 size, const SocketAddress& address, int32 flags) override;
    tresult getBoundAddress (SocketAddress& address) override;
    void close () override;
    int32 getLastError () override { return lastError; }

    int getDescriptor () const { return descriptor; }     ///< -1 once closed

    /// The Socket behind an ISocket of this module, or null (answered by queryInterface, not retained).
    static Socket* fromInterface (ISocket* socket);

    /// Waits for events on descriptors with poll, retrying interruptions with what is left of the time-out;
    /// answers poll's result.
    static int pollRetrying (pollfd* fds, int count, int32 timeout);

    static constexpr UIDBytes kImplementationID = uidFromText ("{e7d2904b-1a6c-4b3f-8e05-6c91d4a7b238}");

private:
    bool waitFor (short events, int32 timeout);
    /// Keeps the error number as the last error; answers the result.
    tresult failed (int error, tresult result = kResultFailed);
    /// Keeps errno as the last error; the SocketResult of a send or receive that failed.
    int32 transferFailed ();

    int descriptor;
    int32 lastError = 0;
};

} // namespace Tyx::Net
