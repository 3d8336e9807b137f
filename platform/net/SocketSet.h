#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/net/ISocketSet.h"

#include <mutex>
#include <utility>
#include <vector>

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
    tresult addSet (ISocketSet* set, void* cookie) override;
    tresult rearm (ISocketSet* set) override;

    /// The implementation behind the interface, or null for a set of another service.
    static SocketSet* fromInterface (ISocketSet* set);
    /// Asks a set for its implementation; not an interface anyone else answers.
    static constexpr UIDBytes kImplementationID = uidFromText ("{7d2f41a8-3c95-4be0-a16e-58b0d93c7e21}");

private:
    SocketSet (int epoll, int event);

    int epoll;
    int event;
    std::mutex innerLock;                           ///< rearm may come from another thread than add
    std::vector<std::pair<int, void*>> inner;       ///< the inner sets' descriptors and cookies
};

} // namespace Tyx::Net
