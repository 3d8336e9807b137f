#include "app/params/FloatParam.h"

#include "app/params/ParamMath.h"
#include "app/params/ParameterPosition.h"
#include "tyx/strings/String.h"

#include <cmath>

namespace Tyx {

FloatParam::FloatParam (double minimum, double maximum, const CString& name)
: Parameter (name),
  minimum (minimum),
  maximum (maximum),
  value (minimum),
  defaultValue (minimum)
{
}

Object* FloatParam::clone () const
{
    return new FloatParam (*this);
}

double FloatParam::validValue (const Variant& newValue)
{
    if (ParamMath::isNaN (newValue))
        return value;
    double v = ParamMath::toFloat (newValue.asDouble ());
    if (v > maximum)
        v = maximum;
    if (v < minimum)
        v = minimum;
    return v;
}

Variant FloatParam::makeValid (const Variant& newValue)
{
    return Variant (validValue (newValue));
}

void FloatParam::setValue (const Variant& newValue, bool update)
{
    if (ParamMath::isNaN (newValue))
        return;
    const double v = validValue (newValue);
    applyChange (v != value, update, [&] { value = v; });
}

void FloatParam::setMin (const Variant& newMinimum)
{
    // A NaN limit would stop every comparison: ignored, as a NaN value is.
    if (ParamMath::isNaN (newMinimum))
        return;
    const double v = newMinimum.asDouble ();
    if (v == minimum)
        return;
    minimum = v;
    if (v > value)
        setValue (Variant (value), false);
    else
        signalChanged ();
}

void FloatParam::setMax (const Variant& newMaximum)
{
    if (ParamMath::isNaN (newMaximum))
        return;
    const double v = newMaximum.asDouble ();
    if (v == maximum)
        return;
    maximum = v;
    if (v >= value)
        signalChanged ();
    else
        setValue (Variant (v), false);
}

bool FloatParam::setPrecision (int32 steps)
{
    if (steps == 0)
        return false;
    precision = steps;
    return true;
}

float FloatParam::valueToNormalized (const Variant& v)
{
    const double range = maximum - minimum;
    if (range == 0.0 || std::isnan (range))
        return 0.f;
    return ParamMath::toFloat ((double (ParamMath::toFloat (v.asDouble ())) - minimum) / range);
}

Variant FloatParam::normalizedToValue (float x)
{
    return Variant (double (x) * (maximum - minimum) + minimum);
}

void FloatParam::stepPosition (int32 direction)
{
    const double start = getParameterPosition (this);
    if ((direction > 0 && start >= 1.0) || (direction < 0 && start <= 0.0))
        return;
    const float step = 1.f / float (precision);
    for (int32 i = 1; i <= 2; i++)
    {
        setParameterPosition (this, true, ParamMath::clampUnit (float (direction) * step * float (i) + start));
        if (getParameterPosition (this) != start)
            return;
    }
}

void FloatParam::toString (String& text, const Variant& v)
{
    text.clear ();
    if (formatter)
        Parameter::toString (text, v);
    else if (v.isFloat ())
        text.appendFloatValue (v.getFloat (), 2);
    else
        v.toString (text);
}

void FloatParam::fromString (const String& text, bool update)
{
    if (fromStringWithFormatter (text, update))
        return;
    double number = 0.0;
    if (text.getFloatValue (number))
        setValue (Variant (number), update);
}

} // namespace Tyx
