#include "app/params/IntParam.h"

#include "app/params/ParamMath.h"
#include "tyx/strings/String.h"

#include <algorithm>

namespace Tyx {

IntParam::IntParam (int32 minimum, int32 maximum, const CString& name)
: RangedParam (minimum, maximum, name)
{
}

Object* IntParam::clone () const
{
    return new IntParam (*this);
}

int32 IntParam::getPrecision ()
{
    const int64 steps = int64 (maximum) - minimum;
    return steps < 1 ? 1 : ParamMath::saturateToInt32 (steps);
}

float IntParam::valueToNormalized (const Variant& v)
{
    if (minimum == maximum)
        return 0.f;
    return float (int64 (ParamMath::toInt32 (v)) - minimum) / float (int64 (maximum) - minimum);
}

Variant IntParam::normalizedToValue (float x)
{
    // In single precision, as the controls compute it: 0.505 of 0..100 gives 51.
    const float steps = float (int64 (maximum) - minimum) * x + 0.5f;
    // an offset beyond the width of the 32-bit range saturates the result whatever the minimum is
    const int64 offset = std::clamp (ParamMath::truncateToInt64 (steps), -int64 (UINT32_MAX), int64 (UINT32_MAX));
    return Variant (ParamMath::saturateToInt32 (minimum + offset));
}

void IntParam::toString (String& text, const Variant& v)
{
    text.clear ();
    Parameter::toString (text, v);
}

void IntParam::fromString (const String& text, bool update)
{
    if (fromStringWithFormatter (text, update))
        return;
    int64 number = 0;
    if (text.getIntValue (number))
        setValue (Variant (number), update);
}

} // namespace Tyx
