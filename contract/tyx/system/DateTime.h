#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

/// A calendar date and a time of day, local time unless said otherwise. Months and days count from 1.
struct DateTime
{
    int32 year = 1900;
    int32 month = 1;
    int32 day = 1;
    int32 hour = 0;
    int32 minute = 0;
    int32 second = 0;
    int32 millisecond = 0;
};

} // namespace Tyx
