/*
 * Answers for itself only as IUnknown or IPaletteProvider and clears the out pointer for any other
 * identifier.
 */
#include "app/params/PaletteProvider.h"

namespace Tyx {

tresult PaletteProvider::queryInterface (UIDRef iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    if (iid == IUnknown::iid || iid == IPaletteProvider::iid)
    {
        *object = static_cast<IPaletteProvider*> (this);
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

} // namespace Tyx
