#pragma once

// Number conversions of the parameter kinds. Values come from remote clients, scripts and files, so every
// conversion from floating point saturates at its target's range instead of running into undefined behaviour.

#include "tyx/base/Saturating.h"
#include "tyx/base/Variant.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace Tyx::ParamMath {

using Tyx::saturateToInt32;
using Tyx::truncateToInt32;
using Tyx::truncateToInt64;

/// x rounded to single precision; beyond the float range (infinity included) the largest float of its sign.
/// NaN stays NaN.
inline float toFloat (double x)
{
    if (x > FLT_MAX)
        return FLT_MAX;
    if (x < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float> (x);
}

/// A Variant as a 64-bit integer: integers as they are, doubles truncated (saturated), anything else 0.
inline int64 toInt64 (const Variant& value)
{
    return value.isFloat () ? truncateToInt64 (value.getFloat ()) : value.getInt ();
}

/// A Variant as a 32-bit integer: integers and truncated doubles saturated at the range, anything else 0.
inline int32 toInt32 (const Variant& value)
{
    return saturateToInt32 (toInt64 (value));
}

/// The Variant holds a floating-point NaN.
inline bool isNaN (const Variant& value)
{
    return value.isFloat () && std::isnan (value.getFloat ());
}

/// x brought into 0..1; NaN gives 0.
inline double clampUnit (double x)
{
    if (std::isnan (x) || x < 0.0)
        return 0.0;
    return x > 1.0 ? 1.0 : x;
}

} // namespace Tyx::ParamMath
