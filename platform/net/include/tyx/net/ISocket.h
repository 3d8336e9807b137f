#pragma once

#include "tyx/base/IUnknown.h"
#include "tyx/net/SocketAddress.h"

namespace Tyx {

/// One IPv4 socket of the network service (TCP or UDP). The last release closes it. Calls are not
/// synchronised: one thread uses a socket at a time. Interrupted system calls are retried.
class ISocket : public IUnknown
{
public:
    /// Sets an option (SocketOption) to a value (0 off, else on; a size in bytes for kSocketOptionReceiveBuffer);
    /// kInvalidArgument for an unknown option or a negative size.
    virtual tresult setOption (int32 option, int32 value) = 0;
    /// Binds to a local address and port (port 0: the system chooses one; see getBoundAddress).
    virtual tresult bind (const SocketAddress& address) = 0;
    /// Starts listening for connections (TCP).
    virtual tresult listen (int32 backlog) = 0;
    /// A new socket (one reference for the caller) for a connection that waits, or null at once when none does
    /// or accepting failed; getLastError tells which.
    virtual ISocket* accept () = 0;
    /// Connects to a peer (TCP), or fixes the peer of a datagram socket; kResultFalse when a non-blocking
    /// socket goes on connecting in the background (wait until it is writable).
    virtual tresult connect (const SocketAddress& address) = 0;
    /// Whether bytes (or the peer's end, or an error) wait to be received within the time-out (ms; 0 polls).
    virtual bool isReadable (int32 timeout) = 0;
    /// Whether a send would not wait, within the time-out (ms; 0 polls); an error or a gone peer counts as
    /// writable so that the send reports it.
    virtual bool isWritable (int32 timeout) = 0;
    /// Sends bytes; the count sent, or a SocketResult. Never raises SIGPIPE. No flags are defined (pass 0).
    virtual int32 send (const void* data, int32 size, int32 flags) = 0;
    /// Receives bytes (kReceivePeek: leaves them waiting); the count, 0 when the peer has ended, or a
    /// SocketResult.
    virtual int32 receive (void* buffer, int32 size, int32 flags) = 0;
    /// Sends one datagram to an address; the count sent, or a SocketResult.
    virtual int32 sendTo (const void* data, int32 size, const SocketAddress& address, int32 flags) = 0;
    /// The local address and port the socket is bound to.
    virtual tresult getBoundAddress (SocketAddress& address) = 0;
    /// Closes the socket at once; later calls fail.
    virtual void close () = 0;
    /// The system's error number (errno) of this socket's last call that failed, 0 while none has; a call that
    /// succeeds leaves it. After a null accept: EAGAIN (or EWOULDBLOCK) when no connection waited, ECONNABORTED
    /// when one went before it was taken, else why none can be taken now (EMFILE, ENFILE, ENOBUFS, ENOMEM, ...).
    virtual int32 getLastError () = 0;

    static constexpr UIDBytes iid = uidFromText ("{5b1e2c7a-40d3-4f8e-9a61-2d7c3e9b0f14}");
};

} // namespace Tyx
