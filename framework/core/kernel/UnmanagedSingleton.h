#pragma once

#include "core/kernel/SingletonInstance.h"

namespace Tyx {

/// Base of a process-wide object made on first use whose owner (not the kernel) releases it: the instance
/// pointer is set when it is made and cleared by the dying object, so a later use makes a new one. T derives
/// from Object and from UnmanagedSingleton<T>.
template <class T>
class UnmanagedSingleton : public SingletonInstance<T>
{
public:
    /// The instance, made on the first call (count 1, held by whoever releases it at the end); null only when
    /// it could not be allocated.
    static T* instance () { return SingletonInstance<T>::make (nullptr); }

protected:
    UnmanagedSingleton () = default;
};

} // namespace Tyx
