#pragma once

// Thread-local storage slots over POSIX keys, with destructors that run on the threads of the library
// when they end (and on the main thread at the module's clean-up).

#include "tyx/base/Types.h"

namespace Tyx::Threading {

class TLS
{
public:
    using Slot = uint32;                            ///< 0 is never a slot
    using Destructor = void (*) (void* value);

    /// A registered slot and what to call on a thread's value when that thread ends.
    struct SlotDestructor
    {
        Slot slot;
        Destructor destructor;
    };

    static Slot allocate (Destructor destructor = nullptr);    ///< 0 when the system has no key left
    static void free (Slot slot);                   ///< runs the destructor on this thread's value first; unknown slots are ignored
    static bool set (Slot slot, void* value);       ///< false for a slot that is not allocated
    static void* get (Slot slot);                   ///< null when unset or not allocated

    /// Calls every registered destructor on the calling thread's non-null value, clearing the value first.
    static void runDestructors ();
};

} // namespace Tyx::Threading
