#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/net/ISocketSet.h"

namespace Tyx::Net {

/// A socket set over epoll (level-triggered), with an eventfd in the same set for wake.
class SocketSet : public Unknown, public ISocketSet
{
public:
    /// Null when the system gives no epoll or eventfd descriptor.
    static SocketSet* create ();
    ~SocketSet () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ISocketSet
    tresult add (ISocket* socket, void* cookie) override;
    tresult remove (ISocket* socket) override;
    int32 wait (int32 timeout, void** ready, int32 capacity) override;
    void wake () override;

private:
    SocketSet (int epoll, int event);

    int epoll;
    int event;
};

} // namespace Tyx::Net
