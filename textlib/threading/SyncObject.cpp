/*
 * Wraps primitives that the backend creates: each constructor asks Backend::createSyncPrimitive
 * for its class with a name and flag bits, and the shared destructor releases whatever primitive
 * was made.
 */
#include "tyx/threading/SyncObject.h"
#include "tyx/base/Backend.h"

namespace Tyx::Threading {

SyncObject::~SyncObject ()
{
    if (primitive)
        primitive->release ();
}

CriticalSection::CriticalSection ()
: SyncObject (Backend::createSyncPrimitive (kCriticalSectionClass, nullptr, 0))
{}

// The two booleans become the kManualReset and kInitiallySet flag bits.
Signal::Signal (bool manualReset, bool initiallySet, const char* name)
: SyncObject (Backend::createSyncPrimitive (kSignalClass, name, (manualReset ? kManualReset : 0) | (initiallySet ? kInitiallySet : 0)))
{}

Mutex::Mutex (bool flag, const char* name)
: SyncObject (Backend::createSyncPrimitive (kMutexClass, name, flag ? kInitiallySet : 0))
{}

} // namespace Tyx::Threading
