#pragma once

// Number conversions of the parameter kinds. Values come from remote clients, scripts and files, so every
// conversion from floating point saturates at its target's range instead of running into undefined behaviour.

#include "tyx/base/Variant.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace Tyx::ParamMath {

/// The integer part of x, saturated at the int64 range; NaN gives 0.
inline int64 truncateToInt64 (double x)
{
    if (std::isnan (x))
        return 0;
    if (x >= 9223372036854775808.0)         // 2^63: the first double beyond the range
        return INT64_MAX;
    if (x < -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64> (x);
}

/// The value saturated at the int32 range.
inline int32 saturateToInt32 (int64 x)
{
    return x > INT32_MAX ? INT32_MAX : (x < INT32_MIN ? INT32_MIN : static_cast<int32> (x));
}

/// The integer part of x, saturated at the int32 range; NaN gives 0.
inline int32 truncateToInt32 (double x)
{
    return saturateToInt32 (truncateToInt64 (x));
}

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
