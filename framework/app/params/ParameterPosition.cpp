/*
 * Converts between a control position and a parameter's normalised value. The setter clamps the
 * position, then reverses it, applies the curve and mirrors it around the middle; the getter
 * undoes these steps in the opposite order.
 */
#include "app/params/ParameterPosition.h"

#include "app/params/ParamMath.h"
#include "tyx/app/params/IParamCurve.h"
#include "tyx/app/params/IParameter.h"

#include <cmath>

namespace Tyx {

void setParameterPosition (IParameter* parameter, bool update, double position)
{
    if (!parameter || !std::isfinite (position))
        return;
    double x = ParamMath::clampUnit (position);
    IParamCurve* curve = parameter->getCurve ();
    const bool reversed = parameter->getState (IParameter::kReversed);
    float normalized = 0.f;
    if (parameter->getState (IParameter::kCentered))
    {
        // The curve shapes only the distance from the middle, so both halves share it. For
        // example, without a curve, position 0.25 gives c = -0.5, magnitude 0.5 and sign -1, which
        // yields normalized 0.25.
        const double c = 2.0 * x - 1.0;
        double magnitude = std::fabs (c);
        if (curve)
            magnitude = curve->positionToValue (magnitude);
        double sign = c >= 0.0 ? 1.0 : -1.0;
        if (reversed)
            sign = -sign;
        normalized = ParamMath::toFloat (magnitude * sign * 0.5 + 0.5);
    }
    else
    {
        // Reversal comes before the curve here, while the getter applies the curve before
        // reversing, so the two directions mirror each other.
        if (reversed)
            x = 1.0 - x;
        if (curve)
            x = curve->positionToValue (x);
        normalized = ParamMath::toFloat (x);
    }
    parameter->setNormalized (normalized, update);
}

double getParameterPosition (IParameter* parameter)
{
    if (!parameter)
        return 0.0;
    // Every value a kind can hold maps into 0..1, also one that lies outside its range.
    const double v = ParamMath::clampUnit (parameter->getNormalized ());
    IParamCurve* curve = parameter->getCurve ();
    const bool reversed = parameter->getState (IParameter::kReversed);
    double position = 0.0;
    if (parameter->getState (IParameter::kCentered))
    {
        const double d = (v - 0.5) * 2.0;
        double magnitude = std::fabs (d);
        if (curve)
            magnitude = curve->valueToPosition (magnitude);
        double h = d < 0.0 ? -magnitude : magnitude;
        if (reversed)
            h = -h;
        position = h * 0.5 + 0.5;
    }
    else
    {
        double c = v;
        if (curve)
            c = curve->valueToPosition (c);
        position = reversed ? 1.0 - c : c;
    }
    // Clamping again keeps the result within 0..1 whatever the curve returns.
    return ParamMath::clampUnit (position);
}

} // namespace Tyx
