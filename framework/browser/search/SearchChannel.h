#pragma once

#include "tyx/base/Unknown.h"

#include <atomic>
#include <mutex>

namespace Tyx {

class IObserver;
class Message;

/// What one search's worker shares with its component: the cancel flag and the post target, under a lock.
/// The worker holds it by reference count and never the component itself, so a component that goes away
/// (clearing the target under the lock first) leaves the worker nothing dangling: its later posts are dropped
/// with their references.
class SearchChannel : public Unknown
{
public:
    explicit SearchChannel (IObserver* target) : target (target) {}     ///< not retained

    void cancel () { canceled.store (true, std::memory_order_release); }
    bool isCanceled () const { return canceled.load (std::memory_order_acquire); }

    /// Posts the message to the target (delay 0), taking over the caller's reference; dropped when closed.
    void post (Message* message);
    /// No post reaches the target from now on.
    void close ();

private:
    std::atomic<bool> canceled {false};
    std::mutex lock;
    IObserver* target;          ///< under the lock; null once closed
};

} // namespace Tyx
