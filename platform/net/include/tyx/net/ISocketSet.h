#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class ISocket;

/// A kept set of sockets of this service whose readiness one call answers, however many there are, and a
/// wake-up that ends a wait from any thread. The set does not hold its sockets: a socket is removed before it
/// is released (a closed one leaves the set by itself). Apart from wake and rearm, one thread uses a set at a
/// time.
class ISocketSet : public IUnknown
{
public:
    /// Adds a socket with the cookie that wait answers for it; kResultFalse when it is in the set already,
    /// kInvalidArgument for a socket of another service or a closed one.
    virtual tresult add (ISocket* socket, void* cookie) = 0;
    /// Removes a socket; kResultFalse when it was not in the set.
    virtual tresult remove (ISocket* socket) = 0;
    /// Waits until a socket of the set is readable (as ISocket::isReadable), wake was called since the last
    /// wait, or the time-out passes (milliseconds; 0 looks without waiting, -1 waits without end). Writes the
    /// cookies of at most capacity ready sockets to ready and answers their count (0: the time ran out or a
    /// wake), or kResultFailed. Sockets that stay readable are answered again by the next wait.
    virtual int32 wait (int32 timeout, void** ready, int32 capacity) = 0;
    /// Ends the wait under way, or the next one, at once. Any thread may call it.
    virtual void wake () = 0;
    /// Adds another set of this service as one member: wait answers the cookie once when a socket of that set
    /// is readable, then not again until rearm, so that a thread can wait for another thread's sockets while
    /// that thread reads them. The inner set is not held and must not contain this one; kResultFalse when it is
    /// in already, kInvalidArgument for a set of another service.
    virtual tresult addSet (ISocketSet* set, void* cookie) = 0;
    /// Lets an inner set be answered again: at once when one of its sockets is still readable, else when one
    /// becomes readable. Any thread may call it; kResultFalse when the set was not added.
    virtual tresult rearm (ISocketSet* set) = 0;

    static constexpr UIDBytes iid = uidFromText ("{0c5d6f3e-9a27-4d1b-8e43-7f2a61b5c9d8}");
};

} // namespace Tyx
