/*
 * Registers EQDisplayBig with the class system as a subclass of EQDisplay.
 */
#include "controlpanel/mixer/displays/EQDisplayBig.h"

namespace Veltaron {

TYX_DEFINE_CLASS (EQDisplayBig, EQDisplay);

} // namespace Veltaron
