#include "controlpanel/mixer/mixers/OXFXFormatter.h"

#include <cmath>

namespace Veltaron {

Tyx::int64 OXFXFormatter::roundScaled (double value, double factor)
{
    const double scaled = value * factor;
    // Values come from presets and remote clients: nothing unbounded reaches the conversion.
    if (!std::isfinite (scaled) || std::fabs (scaled) > 1e15)
        return 0;
    return Tyx::int64 (std::round (scaled));    // std::round goes half away from zero
}

bool OXFXFormatter::print (Tyx::String& text, const Tyx::Variant& value)
{
    const double v = toNumber (value);
    text = Tyx::String ();
    switch (tag)
    {
    case 5:
        text.appendIntValue (roundScaled (v, 200.)).append (Tyx::String (" ms"));
        break;
    case 6:
    case 7:
    case 12:
        text.appendIntValue (roundScaled (v, 800.)).append (Tyx::String (" ms"));
        break;
    default:
        text.appendIntValue (roundScaled (v, 100.)).append (Tyx::String (" %"));
        break;
    }
    return true;
}

} // namespace Veltaron
