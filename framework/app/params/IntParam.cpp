#include "app/params/IntParam.h"

#include "app/params/ParamMath.h"
#include "tyx/strings/String.h"

#include <algorithm>

namespace Tyx {

IntParam::IntParam (int32 minimum, int32 maximum, const CString& name)
: Parameter (name),
  minimum (minimum),
  maximum (maximum),
  value (minimum),
  defaultValue (minimum)
{
}

Object* IntParam::clone () const
{
    return new IntParam (*this);
}

int32 IntParam::validValue (const Variant& newValue)
{
    if (ParamMath::isNaN (newValue))
        return value;
    int32 v = ParamMath::toInt32 (newValue);
    // lowered first, then raised: a minimum above the maximum wins
    if (v > maximum)
        v = maximum;
    if (v < minimum)
        v = minimum;
    return v;
}

Variant IntParam::makeValid (const Variant& newValue)
{
    return Variant (validValue (newValue));
}

void IntParam::setValue (const Variant& newValue, bool update)
{
    if (ParamMath::isNaN (newValue))
        return;
    const int32 v = validValue (newValue);
    applyChange (v != value, update, [&] { value = v; });
}

void IntParam::setMin (const Variant& newMinimum)
{
    // A NaN limit is ignored, as a NaN value is (it would otherwise read as 0).
    if (ParamMath::isNaN (newMinimum))
        return;
    const int32 v = ParamMath::toInt32 (newMinimum);
    if (v == minimum)
        return;
    minimum = v;
    if (value < minimum)
        setValue (Variant (value), false);
    else
        signalChanged ();
}

void IntParam::setMax (const Variant& newMaximum)
{
    if (ParamMath::isNaN (newMaximum))
        return;
    const int32 v = ParamMath::toInt32 (newMaximum);
    if (v == maximum)
        return;
    maximum = v;
    if (v < value)
        setValue (Variant (v), false);
    else
        signalChanged ();
}

void IntParam::setDefault (const Variant& newDefault)
{
    defaultValue = ParamMath::toInt32 (newDefault);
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
