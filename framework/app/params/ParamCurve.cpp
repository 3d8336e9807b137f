/*
 * Holds the curve math: the base clamps a position shifted by a value delta, the concave and
 * convex curves undo their squaring with square roots, and the straight curve spaces its ticks by
 * scale from an offset taken from start.
 */
#include "app/params/ParamCurve.h"

#include <cmath>

namespace Tyx {

tresult ParamCurve::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IParamCurve> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

double ParamCurve::applyDelta (double from, double to, double position)
{
    // Example: from 0.2 to 0.5 at position 0.9 gives 1.2, clamped to 1.
    const double moved = position + (to - from);
    if (moved > 1.0)
        return 1.0;
    if (moved < 0.0)
        return 0.0;
    return moved;
}

double ConcaveCurve::valueToPosition (double value)
{
    return std::pow (value, 0.5);
}

double ConvexCurve::valueToPosition (double value)
{
    return 1.0 - std::pow (1.0 - value, 0.5);
}

float StraightCurve::getTickPosition (int32, int32 index)
{
    // Example: start 2.25, scale 0.5, index 1 gives (1 + 2 - 2.25) * 0.5 = 0.375.
    return (float (index) + std::trunc (start) - start) * scale;
}

} // namespace Tyx
