#pragma once

#include "tyx/system/IAdvancedLock.h"

namespace Tyx::Threading {

/// Lends an object's lock to the readers of what it guards.
class ILockProvider : public IUnknown
{
public:
    virtual IAdvancedLock* getLock () = 0;          ///< borrowed; null when the lock could not be made

    static constexpr UIDBytes iid = uidFromText ("{D2038D6E-3169-4681-AA3C-D5A3D09A8A86}");
};

} // namespace Tyx::Threading
