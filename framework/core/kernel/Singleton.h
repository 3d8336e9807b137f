#pragma once

#include "core/kernel/Kernel.h"
#include "core/kernel/SingletonInstance.h"

namespace Tyx {

/// Base of a process-wide object made on first use and kept alive by the kernel until shut-down, when the
/// singletons are released in the order they were made. T derives from Object and from Singleton<T>.
template <class T>
class Singleton : public SingletonInstance<T>
{
public:
    /// The instance, made on the first call (safe when two threads make that call at once); null only when it
    /// could not be allocated.
    static T* instance ()
    {
        return SingletonInstance<T>::make ([] (T* made) { Kernel::instance ().keepAlive (made); });
    }

protected:
    Singleton () = default;
};

} // namespace Tyx
