/*
 * Maps a double range linearly onto the unit interval for controls, steps the control position by
 * 1 / precision, and converts values to and from text. valueToNormalized and normalizedToValue are
 * inverse linear maps. Stepping goes through the parameter position helpers rather than the raw
 * value, so a curve between value and position is honoured. Text conversion tries the formatter
 * first.
 */
#include "app/params/FloatParam.h"

#include "app/params/ParamMath.h"
#include "app/params/ParameterPosition.h"
#include "tyx/strings/String.h"

#include <cmath>

namespace Tyx {

FloatParam::FloatParam (double minimum, double maximum, const CString& name)
: RangedParam (minimum, maximum, name)
{
}

Object* FloatParam::clone () const
{
    return new FloatParam (*this);
}

bool FloatParam::setPrecision (int32 steps)
{
    // A zero step count is refused and the old precision kept, so stepPosition never divides by
    // zero.
    if (steps == 0)
        return false;
    precision = steps;
    return true;
}

float FloatParam::valueToNormalized (const Variant& v)
{
    const double range = maximum - minimum;
    // A collapsed or NaN range gives position 0 instead of a division by zero or a NaN.
    if (range == 0.0 || std::isnan (range))
        return 0.f;
    // The value is rounded to single precision before the offset, so a range of 0..100 and a value
    // of 25 gives 0.25.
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
    // Tries one step, then a double step, because the curve may round the first position back to
    // the start; with precision 100, +0.01 is tried, then +0.02.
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
    // A set formatter wins; otherwise a float shows two decimals and anything else uses the
    // variant's own text.
    if (formatter)
        Parameter::toString (text, v);
    else if (v.isFloat ())
        text.appendFloatValue (v.getFloat (), 2);
    else
        v.toString (text);
}

void FloatParam::fromString (const String& text, bool update)
{
    // Without a formatter, or when it declines, text that does not read as a number leaves the
    // value unchanged.
    if (fromStringWithFormatter (text, update))
        return;
    double number = 0.0;
    if (text.getFloatValue (number))
        setValue (Variant (number), update);
}

} // namespace Tyx
