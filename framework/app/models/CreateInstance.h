#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

/// A new object of the class, made by the plug-in manager and answered as interface I; null when the class is
/// not registered or lacks the interface. A null class ID asks for the default class of I (I's own ID).
template <class I>
[[nodiscard]] AutoPtr<I> createInstance (UIDRef classID)
{
    IPlugInManager* manager = GetPlugInManager ();
    void* object = nullptr;
    if (!manager || manager->createInstance (classID, I::iid, &object) != kResultOk || !object)
        return nullptr;
    return adopt (static_cast<I*> (object));
}

} // namespace Tyx
