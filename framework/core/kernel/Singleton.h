#pragma once

#include "core/kernel/Kernel.h"

#include <atomic>
#include <mutex>

namespace Tyx {

/// Base of a process-wide object made on first use and kept alive by the kernel until shut-down, when the
/// singletons are released in the order they were made. T derives from Object and from Singleton<T>.
template <class T>
class Singleton
{
public:
    /// The instance, made on the first call (safe when two threads make that call at once); null only when it
    /// could not be allocated.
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
            theSingleton.store (static_cast<Singleton*> (existing), std::memory_order_relaxed);
            theInstance.store (existing, std::memory_order_release);
            Kernel::instance ().keepAlive (existing);
        }
        return existing;
    }

    /// The instance when it exists, without making it.
    static T* peekInstance () { return theInstance.load (std::memory_order_acquire); }

protected:
    Singleton () = default;
    /// Clears the instance pointer when it is this object, so a later instance() makes a new one.
    virtual ~Singleton ()
    {
        // compared as the base: the derived part is already gone here
        Singleton* self = this;
        if (theSingleton.compare_exchange_strong (self, nullptr))
            theInstance.store (nullptr, std::memory_order_release);
    }

private:
    static inline std::atomic<T*> theInstance {nullptr};
    static inline std::atomic<Singleton*> theSingleton {nullptr};
    static inline std::mutex creationLock;
};

} // namespace Tyx
