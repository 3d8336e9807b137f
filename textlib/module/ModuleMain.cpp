/*
 * Keeps one slot per Singleton kind and the module handle for the module entry: reason 1 stores
 * the handle, reason 2 releases every singleton in slot order.
 */
#include "module/ModuleSingletons.h"
#include "tyx/TextLib.h"

namespace Tyx::Module {

namespace {
IUnknown* singletons[static_cast<int> (Singleton::Count)] = {};
void* moduleHandle = nullptr;
} // namespace

IUnknown*& singletonSlot (Singleton which)
{
    return singletons[static_cast<int> (which)];
}

void releaseSingletons ()
{
    for (IUnknown*& slot : singletons)
        if (IUnknown* object = slot)
        {
            // The slot is emptied before release, so code run by the release finds null there.
            slot = nullptr;
            object->release ();
        }
}

void* getModuleHandle ()
{
    return moduleHandle;
}

} // namespace Tyx::Module

int TyxModuleMain (void* handle, int reason)
{
    switch (reason)
    {
    case 1:
        Tyx::Module::moduleHandle = handle;
        break;
    case 2:
        Tyx::Module::releaseSingletons ();
        break;
    default:
        break;
    }
    return 1;
}
