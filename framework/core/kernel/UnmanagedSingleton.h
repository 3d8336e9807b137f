#pragma once

#include <atomic>
#include <mutex>

namespace Tyx {

/// Base of a process-wide object made on first use whose owner (not the kernel) releases it: the instance
/// pointer is set when it is made and cleared by the dying object, so a later use makes a new one. T derives
/// from Object and from UnmanagedSingleton<T>.
template <class T>
class UnmanagedSingleton
{
public:
    /// The instance, made on the first call (count 1, held by whoever releases it at the end); null only when
    /// it could not be allocated.
    static T* instance ()
    {
        if (T* existing = theInstance.load (std::memory_order_acquire))
            return existing;
        std::lock_guard<std::mutex> guard (creationLock);
        T* existing = theInstance.load (std::memory_order_relaxed);
        if (!existing)
        {
            existing = new T;
            if (!existing)
                return nullptr;
            theSingleton.store (static_cast<UnmanagedSingleton*> (existing), std::memory_order_relaxed);
            theInstance.store (existing, std::memory_order_release);
        }
        return existing;
    }

    /// The instance when it exists, without making it.
    static T* peekInstance () { return theInstance.load (std::memory_order_acquire); }

protected:
    UnmanagedSingleton () = default;
    virtual ~UnmanagedSingleton ()
    {
        UnmanagedSingleton* self = this;
        if (theSingleton.compare_exchange_strong (self, nullptr))
            theInstance.store (nullptr, std::memory_order_release);
    }

private:
    static inline std::atomic<T*> theInstance {nullptr};
    static inline std::atomic<UnmanagedSingleton*> theSingleton {nullptr};
    static inline std::mutex creationLock;
};

} // namespace Tyx
