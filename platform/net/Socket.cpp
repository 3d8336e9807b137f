/*
 * Implements ISocket over one POSIX IPv4 descriptor. Each operation first checks that the
 * descriptor is still open (it is -1 after close), then runs the system call, retrying the
 * interruptible ones while they are interrupted. On failure, failed or transferFailed keeps the
 * error number for getLastError. pollRetrying is shared by waitFor, connect and the network
 * service's waitReadable, and fromInterface reaches the Socket behind an ISocket through a private
 * id answered by queryInterface.
 */
#include "Socket.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Tyx::Net {

namespace {

sockaddr_in toNative (const SocketAddress& address)
{
    sockaddr_in native {};
    native.sin_family = AF_INET;
    native.sin_port = htons (address.port);
    native.sin_addr.s_addr = htonl (address.address);
    return native;
}

} // namespace

Socket::Socket (int descriptor) : descriptor (descriptor) {}

Socket::~Socket ()
{
    // Closing here makes the last release close the descriptor; close does nothing when it already
    // ran.
    close ();
}

tresult Socket::failed (int error, tresult result)
{
    lastError = error;
    return result;
}

int32 Socket::transferFailed ()
{
    lastError = errno;
    // On a non-blocking socket an empty receive queue or a full send buffer answers
    // kSocketWouldBlock rather than an error; errno is kept in lastError either way.
    return (errno == EAGAIN || errno == EWOULDBLOCK) ? kSocketWouldBlock : kSocketError;
}

tresult Socket::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ISocket> (this, iid, object))
        return kResultOk;
    // Answers the raw object with no retain, so the pointer from fromInterface lives only as long
    // as the caller's own reference.
    if (iid == kImplementationID)
    {
        *object = this;
        return kResultOk;
    }
    return Unknown::queryInterface (iid, object);
}

Socket* Socket::fromInterface (ISocket* socket)
{
    void* found = nullptr;
    if (!socket || socket->queryInterface (kImplementationID, &found) != kResultOk)
        return nullptr;
    return static_cast<Socket*> (found);
}

int Socket::pollRetrying (pollfd* fds, int count, int32 timeout)
{
    using Clock = std::chrono::steady_clock;
    // The deadline is only used for positive time-outs; a negative one (wait without end) and 0
    // stay as they are on each retry.
    Clock::time_point deadline = Clock::now () + std::chrono::milliseconds (timeout < 0 ? 0 : timeout);
    for (;;)
    {
        int result = ::poll (fds, static_cast<nfds_t> (count), timeout);
        if (result >= 0 || errno != EINTR)
            return result;
        if (timeout > 0)
        {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now ()).count ();
            // For example, 500 ms interrupted after 200 ms retries with 300; a deadline already
            // passed retries with 0, a single check.
            timeout = left > 0 ? static_cast<int32> (left) : 0;
        }
    }
}

tresult Socket::setOption (int32 option, int32 value)
{
    if (descriptor < 0)
        return failed (EBADF);
    int on = value != 0 ? 1 : 0;
    switch (option)
    {
        case kSocketOptionReuseAddress:
            return ::setsockopt (descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof (on)) == 0 ? kResultOk
                                                                                              : failed (errno);
        case kSocketOptionBroadcast:
            return ::setsockopt (descriptor, SOL_SOCKET, SO_BROADCAST, &on, sizeof (on)) == 0 ? kResultOk
                                                                                              : failed (errno);
        case kSocketOptionNoDelay:
            return ::setsockopt (descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof (on)) == 0 ? kResultOk
                                                                                              : failed (errno);
        case kSocketOptionReceiveBuffer:
            // Capped by the system's limit (net.core.rmem_max) without an error.
            if (value < 0)
                return failed (EINVAL, kInvalidArgument);
            return ::setsockopt (descriptor, SOL_SOCKET, SO_RCVBUF, &value, sizeof (value)) == 0 ? kResultOk
                                                                                                 : failed (errno);
        case kSocketOptionNonBlocking:
        {
            int flags = ::fcntl (descriptor, F_GETFL);
            if (flags < 0)
                return failed (errno);
            // Only O_NONBLOCK is changed; the other file status flags are written back as they
            // were read.
            flags = on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK;
            return ::fcntl (descriptor, F_SETFL, flags) == 0 ? kResultOk : failed (errno);
        }
        default: return failed (EINVAL, kInvalidArgument);
    }
}

tresult Socket::bind (const SocketAddress& address)
{
    // The address is checked before the descriptor, so an invalid address on a closed socket
    // reports EINVAL.
    if (!address.isValid ())
        return failed (EINVAL, kInvalidArgument);
    if (descriptor < 0)
        return failed (EBADF);
    sockaddr_in native = toNative (address);
    return ::bind (descriptor, reinterpret_cast<const sockaddr*> (&native), sizeof (native)) == 0 ? kResultOk
                                                                                                   : failed (errno);
}

tresult Socket::listen (int32 backlog)
{
    if (descriptor < 0)
        return failed (EBADF);
    return ::listen (descriptor, backlog) == 0 ? kResultOk : failed (errno);
}

ISocket* Socket::accept ()
{
    if (descriptor < 0)
    {
        failed (EBADF);
        return nullptr;
    }
    // Accepting must never wait, whatever the listening socket's own mode: the listener polls for clients.
    int flags = ::fcntl (descriptor, F_GETFL);
    // A failed F_GETFL leaves wasBlocking false, so the mode is never restored from a bad flags
    // value.
    bool wasBlocking = flags >= 0 && !(flags & O_NONBLOCK);
    if (flags < 0 || (wasBlocking && ::fcntl (descriptor, F_SETFL, flags | O_NONBLOCK) != 0))
    {
        failed (errno);
        return nullptr;
    }
    int accepted;
    do
        accepted = ::accept4 (descriptor, nullptr, nullptr, SOCK_CLOEXEC);
    while (accepted < 0 && errno == EINTR);
    // Kept before the mode is put back, which may change errno.
    const int error = errno;
    // Restores blocking mode whether or not a connection was taken, so the listener's own mode
    // survives.
    if (wasBlocking)
        ::fcntl (descriptor, F_SETFL, flags);
    if (accepted < 0)
    {
        failed (error);
        return nullptr;
    }
    auto* socket = new Socket (accepted);
    // Unknown's operator new answers null instead of throwing: the descriptor must not leak then.
    if (!socket)
    {
        ::close (accepted);
        // Keeps getLastError meaningful for this null answer too.
        failed (ENOMEM);
    }
    return socket;
}

tresult Socket::connect (const SocketAddress& address)
{
    if (!address.isValid ())
        return failed (EINVAL, kInvalidArgument);
    if (descriptor < 0)
        return failed (EBADF);
    sockaddr_in native = toNative (address);
    if (::connect (descriptor, reinterpret_cast<const sockaddr*> (&native), sizeof (native)) == 0)
        return kResultOk;
    // An interrupted connect goes on in the background; wait for its outcome like a blocking one would.
    if (errno != EINTR)
        return errno == EINPROGRESS ? kResultFalse : failed (errno);
    // With -1 the poll waits until the connect settles; SO_ERROR then holds its outcome, 0 for a
    // connection made.
    pollfd fd = {descriptor, POLLOUT, 0};
    if (pollRetrying (&fd, 1, -1) <= 0)
        return failed (errno);
    int error = 0;
    socklen_t length = sizeof (error);
    if (::getsockopt (descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return failed (errno);
    return error != 0 ? failed (error) : kResultOk;
}

bool Socket::waitFor (short events, int32 timeout)
{
    if (descriptor < 0)
    {
        failed (EBADF);
        return false;
    }
    pollfd fd = {descriptor, events, 0};
    const int result = pollRetrying (&fd, 1, timeout);
    if (result < 0)
        failed (errno);
    // Result 0 means the time-out ran out and leaves lastError unchanged; a poll error has just
    // been kept.
    if (result <= 0)
        return false;
    // POLLERR and POLLHUP count even when not asked for, so the following send or receive can
    // report them; POLLNVAL does not count.
    return (fd.revents & (events | POLLERR | POLLHUP)) != 0;
}

bool Socket::isReadable (int32 timeout)
{
    return waitFor (POLLIN, timeout);
}

bool Socket::isWritable (int32 timeout)
{
    return waitFor (POLLOUT, timeout);
}

int32 Socket::send (const void* data, int32 size, int32)
{
    if (descriptor < 0 || size < 0 || (!data && size > 0))
        return failed (descriptor < 0 ? EBADF : EINVAL, kSocketError);
    // MSG_NOSIGNAL keeps a send to a peer that has gone from raising SIGPIPE; the call fails with
    // EPIPE instead.
    ssize_t sent;
    do
        sent = ::send (descriptor, data, static_cast<size_t> (size), MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent < 0 ? transferFailed () : static_cast<int32> (sent);
}

int32 Socket::receive (void* buffer, int32 size, int32 flags)
{
    if (descriptor < 0 || size < 0 || (!buffer && size > 0))
        return failed (descriptor < 0 ? EBADF : EINVAL, kSocketError);
    // Any flag other than kReceivePeek is ignored.
    int native = (flags & kReceivePeek) ? MSG_PEEK : 0;
    ssize_t got;
    do
        got = ::recv (descriptor, buffer, static_cast<size_t> (size), native);
    while (got < 0 && errno == EINTR);
    // A result of 0 (the peer ended, or size 0) is passed through as a count, not an error.
    return got < 0 ? transferFailed () : static_cast<int32> (got);
}

int32 Socket::sendTo (const void* data, int32 size, const SocketAddress& address, int32)
{
    // sendTo also rejects an invalid destination address, reported as EINVAL.
    if (descriptor < 0 || size < 0 || (!data && size > 0) || !address.isValid ())
        return failed (descriptor < 0 ? EBADF : EINVAL, kSocketError);
    sockaddr_in native = toNative (address);
    ssize_t sent;
    do
        sent = ::sendto (descriptor, data, static_cast<size_t> (size), MSG_NOSIGNAL,
                         reinterpret_cast<const sockaddr*> (&native), sizeof (native));
    while (sent < 0 && errno == EINTR);
    return sent < 0 ? transferFailed () : static_cast<int32> (sent);
}

tresult Socket::getBoundAddress (SocketAddress& address)
{
    if (descriptor < 0)
        return failed (EBADF);
    sockaddr_in native {};
    socklen_t length = sizeof (native);
    if (::getsockname (descriptor, reinterpret_cast<sockaddr*> (&native), &length) != 0)
        return failed (errno);
    // Any family but IPv4 reports EAFNOSUPPORT rather than a misread address.
    if (native.sin_family != AF_INET)
        return failed (EAFNOSUPPORT);
    // Converted back to host order, as SocketAddress keeps it; after a bind to port 0 this gives
    // the port the system chose.
    address = SocketAddress::make (ntohl (native.sin_addr.s_addr), ntohs (native.sin_port));
    return kResultOk;
}

void Socket::close ()
{
    if (descriptor < 0)
        return;
    // Linux frees the descriptor even when close is interrupted; trying again could close someone else's.
    ::close (descriptor);
    // Marking -1 makes later calls fail with EBADF and makes the destructor's close do nothing.
    descriptor = -1;
}

} // namespace Tyx::Net
