#pragma once

// Plain POSIX sockets on 127.0.0.1 for tests of the program's servers: a TCP client and a UDP socket, so a
// test speaks to a server through the system's sockets only, not through the code under test.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace Tyx::Testing {

/// One socket on loopback; closed with the object.
class LoopbackSocket
{
public:
    LoopbackSocket () = default;
    LoopbackSocket (const LoopbackSocket&) = delete;
    LoopbackSocket& operator= (const LoopbackSocket&) = delete;
    LoopbackSocket (LoopbackSocket&& other) noexcept : descriptor (other.descriptor) { other.descriptor = -1; }
    ~LoopbackSocket () { close (); }

    /// A TCP connection to 127.0.0.1:port; false when it failed. A receive buffer size above 0 is set first.
    bool connect (uint16_t port, int receiveBuffer = 0)
    {
        return openStream (receiveBuffer) && connectOpened (port);
    }

    /// A TCP socket that connectOpened connects later, for a test that leaves the process no descriptor to make
    /// one with in between; false when it failed. A receive buffer size above 0 is set.
    bool openStream (int receiveBuffer = 0)
    {
        close ();
        descriptor = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (descriptor < 0)
            return false;
        if (receiveBuffer > 0)
            ::setsockopt (descriptor, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof (receiveBuffer));
        return true;
    }

    /// Connects the socket of openStream to 127.0.0.1:port; false when it failed.
    bool connectOpened (uint16_t port)
    {
        sockaddr_in address = loopback (port);
        return descriptor >= 0 && ::connect (descriptor, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;
    }

    /// A UDP socket bound to 127.0.0.1 and a free port; false when it failed.
    bool openDatagram ()
    {
        close ();
        descriptor = ::socket (AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (descriptor < 0)
            return false;
        sockaddr_in address = loopback (0);
        return ::bind (descriptor, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;
    }

    /// The local port (0 without a socket).
    uint16_t port () const
    {
        sockaddr_in address {};
        socklen_t length = sizeof (address);
        if (descriptor < 0 || ::getsockname (descriptor, reinterpret_cast<sockaddr*> (&address), &length) != 0)
            return 0;
        return ntohs (address.sin_port);
    }

    /// Sends every byte (TCP) and waits until the peer's system holds them, so that the server's next
    /// non-blocking read finds them; false when the connection failed.
    bool send (const void* data, size_t size)
    {
        if (!sendAll (data, size))
            return false;
        waitDelivered ();
        return true;
    }

    bool send (const std::vector<uint8_t>& bytes) { return send (bytes.data (), bytes.size ()); }

    /// Sends one datagram to 127.0.0.1:port and waits until it left this socket; false when it was not sent whole.
    bool sendTo (uint16_t port, const void* data, size_t size)
    {
        sockaddr_in address = loopback (port);
        if (::sendto (descriptor, data, size, 0, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != ssize_t (size))
            return false;
        waitDelivered ();
        return true;
    }

    /// Until nothing of what was sent waits in this socket any more (TCP: every byte and the end acknowledged by
    /// the peer's system; UDP: every datagram handed on), or the time ran out; whether it was delivered.
    bool waitDelivered (int milliseconds = 2000)
    {
        const auto deadline = std::chrono::steady_clock::now () + std::chrono::milliseconds (milliseconds);
        for (;;)
        {
            int waiting = 0;
            if (descriptor < 0 || ::ioctl (descriptor, SIOCOUTQ, &waiting) != 0 || waiting == 0)
                return true;
            if (std::chrono::steady_clock::now () >= deadline)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    /// Ends the connection and waits until the peer's system has taken the end, then closes the socket.
    void closeDelivered ()
    {
        if (descriptor >= 0 && ::shutdown (descriptor, SHUT_WR) == 0)
            waitDelivered ();
        close ();
    }

private:
    bool sendAll (const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*> (data);
        while (size > 0)
        {
            ssize_t sent = ::send (descriptor, bytes, size, MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            bytes += sent;
            size -= size_t (sent);
        }
        return true;
    }

public:

    /// Whether something (bytes, the end, an error) waits within the time.
    bool waitReadable (int milliseconds)
    {
        pollfd entry {descriptor, POLLIN, 0};
        return ::poll (&entry, 1, milliseconds) > 0;
    }

    /// Exactly size bytes, waiting up to the time for all of them; fewer when the time ran out or the peer ended.
    std::vector<uint8_t> receive (size_t size, int milliseconds)
    {
        std::vector<uint8_t> bytes;
        const auto deadline = std::chrono::steady_clock::now () + std::chrono::milliseconds (milliseconds);
        while (bytes.size () < size)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now ()).count ();
            if (left <= 0 || !waitReadable (int (left)))
                break;
            uint8_t block[4096];
            const ssize_t got = ::recv (descriptor, block, std::min (sizeof (block), size - bytes.size ()), 0);
            if (got <= 0)
                break;
            bytes.insert (bytes.end (), block, block + got);
        }
        return bytes;
    }

    /// One datagram within the time (up to 2048 bytes), or nothing.
    std::vector<uint8_t> receiveDatagram (int milliseconds)
    {
        if (!waitReadable (milliseconds))
            return {};
        uint8_t block[2048];
        const ssize_t got = ::recv (descriptor, block, sizeof (block), 0);
        return got > 0 ? std::vector<uint8_t> (block, block + got) : std::vector<uint8_t> ();
    }

    /// Whether the peer ended the connection (or it failed) within the time; unread bytes are taken and dropped.
    bool isClosedByPeer (int milliseconds)
    {
        const auto deadline = std::chrono::steady_clock::now () + std::chrono::milliseconds (milliseconds);
        for (;;)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now ()).count ();
            if (left <= 0 || !waitReadable (int (left)))
                return false;
            uint8_t block[4096];
            if (::recv (descriptor, block, sizeof (block), 0) <= 0)
                return true;
        }
    }

    void close ()
    {
        if (descriptor >= 0)
            ::close (descriptor);
        descriptor = -1;
    }

    bool isOpen () const { return descriptor >= 0; }
    int native () const { return descriptor; }

private:
    int descriptor = -1;

    static sockaddr_in loopback (uint16_t port)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons (port);
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        return address;
    }
};

} // namespace Tyx::Testing
