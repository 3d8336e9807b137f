#pragma once

#include "tyx/system/DateTime.h"

#include <ctime>

namespace Tyx {

/// Sets the date and the time of day (to the second) from a broken-down time; the millisecond is left as it is,
/// since tm has none.
inline void setFromLocalTime (DateTime& result, const tm& local)
{
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
}

} // namespace Tyx
