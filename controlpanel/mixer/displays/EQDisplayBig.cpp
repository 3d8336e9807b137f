#include "controlpanel/mixer/displays/EQDisplayBig.h"

namespace Veltaron {

Tyx::Object* EQDisplayBig::createNewObject (Tyx::MetaClass&)
{
    return new EQDisplayBig;
}
Tyx::MetaClass EQDisplayBig::metaClass (&EQDisplay::metaClass, "EQDisplayBig", &EQDisplayBig::createNewObject);

} // namespace Veltaron
