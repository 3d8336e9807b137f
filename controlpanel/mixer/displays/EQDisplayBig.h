#pragma once

#include "controlpanel/mixer/displays/EQDisplay.h"

namespace Veltaron {

/// The large EQ display of the Kesh page: the small one with a frequency grid and a draggable point per band.
class EQDisplayBig : public EQDisplay
{
    TYX_DECLARE_CLASS (EQDisplayBig, EQDisplay)

public:
    using EQDisplay::EQDisplay;

    bool showsBandPoints () override { return true; }
};

} // namespace Veltaron
