/*
 * A list parameter that also answers as a palette provider, which is asked for before the list's
 * interfaces.
 */
#include "app/params/PaletteParam.h"

namespace Tyx {

PaletteParam::PaletteParam (const CString& name, IPalette* palette)
: ListParam (name),
  PaletteProvider (palette)
{
}

tresult PaletteParam::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IPaletteProvider> (this, iid, object))
        return kResultOk;
    return ListParam::queryInterface (iid, object);
}

} // namespace Tyx
