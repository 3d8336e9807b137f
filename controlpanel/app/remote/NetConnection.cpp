#include "controlpanel/app/remote/NetConnection.h"

#include "controlpanel/app/remote/NetPermissionsMgr.h"

namespace Veltaron {

NetConnection::NetConnection (Tyx::AutoPtr<Tyx::ISocket> socket) : socket (std::move (socket)) {}

NetConnection::~NetConnection ()
{
    if (socket)
        socket->close ();
}

void NetConnection::setPermissions (NetPermissions* record)
{
    permissions.share (record);
}

Tyx::int32 NetConnection::sendQueued ()
{
    const Tyx::int32 waiting = countQueued ();
    if (waiting == 0)
        return 0;
    Tyx::int32 sent = socket->send (queue.data () + queueStart, waiting, 0);
    if (sent == Tyx::kSocketWouldBlock)
        return 0;
    if (sent < 0)
        return sent;
    queueStart += size_t (sent);
    if (queueStart == queue.size ())
    {
        queue.clear ();
        queueStart = 0;
    }
    else if (queueStart > queue.size () / 2)
    {
        queue.erase (queue.begin (), queue.begin () + std::ptrdiff_t (queueStart));
        queueStart = 0;
    }
    return sent;
}

NetConnection::SendResult NetConnection::send (const Tyx::uint8* frame, Tyx::int32 size)
{
    if (!socket || !frame || size <= 0)
        return kDrop;
    bool taken = false;
    Tyx::int32 result = sendQueued ();
    if (result < 0)
        return kDrop;
    taken = result > 0;

    Tyx::int32 sent = 0;
    if (countQueued () == 0)
    {
        sent = socket->send (frame, size, 0);
        if (sent == Tyx::kSocketWouldBlock)
            sent = 0;
        else if (sent < 0)
            return kDrop;
        taken = taken || sent > 0;
    }
    if (sent < size)
    {
        if (countQueued () + (size - sent) > kMaxQueued)
            return kDrop;
        queue.insert (queue.end (), frame + sent, frame + size);
    }
    if (taken)
    {
        missedSends = 0;
        return kSent;
    }
    return ++missedSends > kMaxMisses ? kDrop : kQueued;
}

bool NetConnection::flush ()
{
    if (!socket)
        return true;
    const Tyx::int32 result = sendQueued ();
    if (result < 0)
        return false;
    if (result > 0)
        missedSends = 0;
    return true;
}

} // namespace Veltaron
