/*
 * Implements ISocketSet with one epoll descriptor: sockets are registered level-triggered with the
 * caller's cookie as their data, and wait hands those cookies back. An eventfd in the same epoll,
 * marked with kWakeMark, lets wake end a wait from another thread, and wait drains it without
 * answering it. Other sets are nested by their epoll descriptor as one-shot entries. These are
 * kept in the mutex-guarded inner list so that rearm can arm them again with the same cookie.
 */
#include "SocketSet.h"

#include "Socket.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace Tyx::Net {

namespace {

constexpr int kEventsPerWait = 64;
/// What the wake-up's entry carries instead of a cookie: no pointer has every bit set.
constexpr uint64_t kWakeMark = UINT64_MAX;

} // namespace

SocketSet* SocketSet::create ()
{
    const int epoll = ::epoll_create1 (EPOLL_CLOEXEC);
    // Non-blocking, so the drain in wait never blocks even when the counter is already empty.
    const int event = ::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event wakeEvent {};
    wakeEvent.events = EPOLLIN;
    wakeEvent.data.u64 = kWakeMark;
    if (epoll < 0 || event < 0 || ::epoll_ctl (epoll, EPOLL_CTL_ADD, event, &wakeEvent) != 0)
    {
        if (epoll >= 0)
            ::close (epoll);
        if (event >= 0)
            ::close (event);
        return nullptr;
    }
    auto* set = new SocketSet (epoll, event);
    // Unknown's operator new answers null instead of throwing: the descriptors must not leak then.
    if (!set)
    {
        ::close (epoll);
        ::close (event);
    }
    return set;
}

SocketSet::SocketSet (int epoll, int event) : epoll (epoll), event (event) {}

// Closing the epoll descriptor drops every registration; the sockets themselves stay open.
SocketSet::~SocketSet ()
{
    ::close (epoll);
    ::close (event);
}

tresult SocketSet::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ISocketSet> (this, iid, object))
        return kResultOk;
    if (iid == kImplementationID)
    {
        *object = this;
        return kResultOk;
    }
    return Unknown::queryInterface (iid, object);
}

SocketSet* SocketSet::fromInterface (ISocketSet* set)
{
    void* found = nullptr;
    if (!set || set->queryInterface (kImplementationID, &found) != kResultOk)
        return nullptr;
    return static_cast<SocketSet*> (found);
}

tresult SocketSet::add (ISocket* socket, void* cookie)
{
    Socket* native = Socket::fromInterface (socket);
    if (!native || native->getDescriptor () < 0)
        return kInvalidArgument;
    epoll_event entry {};
    entry.events = EPOLLIN;
    entry.data.ptr = cookie;
    if (::epoll_ctl (epoll, EPOLL_CTL_ADD, native->getDescriptor (), &entry) == 0)
        return kResultOk;
    // EEXIST means the socket is already in the set; its first cookie stays.
    return errno == EEXIST ? kResultFalse : kResultFailed;
}

tresult SocketSet::remove (ISocket* socket)
{
    Socket* native = Socket::fromInterface (socket);
    if (!native || native->getDescriptor () < 0)
        return kResultFalse;
    // kResultFalse also when the socket was never added; a socket already closed gets kResultFalse
    // too, as its descriptor is gone.
    return ::epoll_ctl (epoll, EPOLL_CTL_DEL, native->getDescriptor (), nullptr) == 0 ? kResultOk : kResultFalse;
}

int32 SocketSet::wait (int32 timeout, void** ready, int32 capacity)
{
    if (capacity < 0 || (capacity > 0 && !ready))
        return kResultFailed;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now () + std::chrono::milliseconds (timeout < 0 ? 0 : timeout);
    epoll_event events[kEventsPerWait];
    // One more than asked for, so that a wake-up among them does not push a socket out.
    const int room = capacity < kEventsPerWait - 1 ? capacity + 1 : kEventsPerWait;
    int count;
    for (;;)
    {
        count = ::epoll_wait (epoll, events, room, timeout);
        if (count >= 0 || errno != EINTR)
            break;
        if (timeout > 0)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now ()).count ();
            timeout = left > 0 ? static_cast<int32> (left) : 0;
        }
    }
    if (count < 0)
        return kResultFailed;
    int32 answered = 0;
    for (int i = 0; i < count; i++)
    {
        if (events[i].data.u64 == kWakeMark)
        {
            uint64_t value;
            (void) !::read (event, &value, sizeof (value));
            continue;
        }
        // Sockets beyond the capacity are left out of this answer; being level-triggered, they are
        // answered again by the next wait.
        if (answered < capacity)
            ready[answered++] = events[i].data.ptr;
    }
    return answered;
}

void SocketSet::wake ()
{
    // Adding 1 makes the eventfd readable, so a wait blocked in epoll_wait returns.
    const uint64_t one = 1;
    // A full counter (never in practice) is woken already.
    (void) !::write (event, &one, sizeof (one));
}

tresult SocketSet::addSet (ISocketSet* set, void* cookie)
{
    SocketSet* native = fromInterface (set);
    // Nesting a set in itself is refused, and a set already nested answers kResultFalse before
    // epoll is asked.
    if (!native || native == this)
        return kInvalidArgument;
    std::lock_guard<std::mutex> guard (innerLock);
    for (const auto& entry : inner)
        if (entry.first == native->epoll)
            return kResultFalse;
    // One-shot: the inner set stays readable until its owner has read its sockets, and a level-triggered entry
    // would answer it to every wait until then.
    epoll_event entry {};
    entry.events = EPOLLIN | EPOLLONESHOT;
    entry.data.ptr = cookie;
    if (::epoll_ctl (epoll, EPOLL_CTL_ADD, native->epoll, &entry) != 0)
        return errno == EEXIST ? kResultFalse : kResultFailed;
    // Recorded only after epoll accepted the entry, so rearm finds only sets that are really in
    // the epoll.
    inner.emplace_back (native->epoll, cookie);
    return kResultOk;
}

tresult SocketSet::rearm (ISocketSet* set)
{
    SocketSet* native = fromInterface (set);
    if (!native)
        return kResultFalse;
    std::lock_guard<std::mutex> guard (innerLock);
    for (const auto& [descriptor, cookie] : inner)
    {
        if (descriptor != native->epoll)
            continue;
        epoll_event entry {};
        entry.events = EPOLLIN | EPOLLONESHOT;
        entry.data.ptr = cookie;
        // EPOLL_CTL_MOD re-enables the entry that fired and went quiet under EPOLLONESHOT, with
        // the cookie it was added with.
        return ::epoll_ctl (epoll, EPOLL_CTL_MOD, descriptor, &entry) == 0 ? kResultOk : kResultFailed;
    }
    return kResultFalse;
}

} // namespace Tyx::Net
