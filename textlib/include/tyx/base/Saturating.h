#pragma once

// Number conversions that saturate at the target's range instead of running into undefined behaviour: values
// from files, scripts, remote clients and format arguments may hold anything a double can.

#include "tyx/base/Types.h"

#include <cmath>
#include <cstdint>

namespace Tyx {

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

} // namespace Tyx
