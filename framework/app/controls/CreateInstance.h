#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

/// A new object of an outside class, made through the plug-in manager and asked for interface I; null when the
/// class is not registered or does not answer I.
template <class I>
AutoPtr<I> createInstance (UIDRef classID)
{
    IPlugInManager* manager = GetPlugInManager ();
    void* object = nullptr;
    if (!manager || manager->createInstance (classID, I::iid, &object) != kResultOk || !object)
        return AutoPtr<I> ();
    return adopt (static_cast<I*> (object));
}

} // namespace Tyx
