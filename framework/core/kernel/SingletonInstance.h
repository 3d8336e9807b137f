#pragma once

#include <atomic>
#include <mutex>

namespace Tyx {

/// The instance pointer that Singleton<T> and UnmanagedSingleton<T> share: made on first use (safe when two
/// threads ask at once), cleared by the dying object so a later use makes a new one. Not a base to use
/// directly: the two say who keeps the instance alive.
template <class T>
class SingletonInstance
{
public:
    /// The instance when it exists, without making it.
    static T* peekInstance () { return theInstance.load (std::memory_order_acquire); }

protected:
    /// The instance, made on the first call, when whenMade (if any) runs once under the creation lock; null
    /// only when it could not be allocated.
    static T* make (void (*whenMade) (T*))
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
            theSingleton.store (static_cast<SingletonInstance*> (existing), std::memory_order_relaxed);
            theInstance.store (existing, std::memory_order_release);
            if (whenMade)
                whenMade (existing);
        }
        return existing;
    }

    SingletonInstance () = default;
    /// Clears the instance pointer when it is this object, so a later instance() makes a new one.
    virtual ~SingletonInstance ()
    {
        // compared as the base: the derived part is already gone here
        SingletonInstance* self = this;
        if (theSingleton.compare_exchange_strong (self, nullptr))
            theInstance.store (nullptr, std::memory_order_release);
    }

private:
    static inline std::atomic<T*> theInstance {nullptr};
    static inline std::atomic<SingletonInstance*> theSingleton {nullptr};
    static inline std::mutex creationLock;
};

} // namespace Tyx
