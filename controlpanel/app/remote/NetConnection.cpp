/*
 * Buffers a client's outgoing frames in one byte vector consumed from queueStart. The vector is
 * written with non-blocking sends in flush, or in send once the queue would pass kWriteAhead.
 * stalledSince measures how long writes have taken nothing, and the client is dropped after
 * kSendStall.
 */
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
    // Sends only the bytes that wait, starting at queueStart.
    Tyx::int32 sent = socket->send (queue.data () + queueStart, waiting, 0);
    // Would-block counts as nothing taken, not as a failure.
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

bool NetConnection::noteTaken (Tyx::int32 taken, Tyx::int64 time)
{
    if (taken > 0)
    {
        stalledSince = -1;
        return true;
    }
    if (stalledSince < 0)
        stalledSince = time;
    return time - stalledSince <= kSendStall;
}

NetConnection::SendResult NetConnection::send (const Tyx::uint8* frame, Tyx::int32 size, Tyx::int64 time)
{
    if (!socket || !frame || size <= 0)
        return kDrop;
    // 15000 waiting plus a 2000-byte frame makes 17000, over 16384, so the queue is written out
    // first.
    if (countQueued () + size > kWriteAhead)
    {
        const Tyx::int32 taken = sendQueued ();
        if (taken < 0 || !noteTaken (taken, time))
            return kDrop;
    }
    if (countQueued () + size > kMaxQueued)
        return kDrop;
    queue.insert (queue.end (), frame, frame + size);
    // Counts every accepted byte, which isFullStateDue compares with fullStateEnd.
    handedBytes += Tyx::uint64 (size);
    return kQueued;
}

bool NetConnection::flush (Tyx::int64 time)
{
    // Without a socket there is nothing to write, and flush answers true.
    if (!socket)
        return true;
    if (countQueued () == 0)
        return true;
    const Tyx::int32 taken = sendQueued ();
    return taken >= 0 && noteTaken (taken, time);
}

} // namespace Veltaron
