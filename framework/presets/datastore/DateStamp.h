#pragma once

#include "tyx/system/DateTime.h"

namespace Tyx {

/// The date stamp of a date-time: seconds counted as if every month had 31 days and every year 372, so equal
/// date-times give equal stamps and later ones larger stamps; milliseconds are ignored. Not a count of real
/// seconds: it only tells whether a file changed. The 32-bit steps wrap as two's complement, so no year makes
/// the computation undefined.
int64 makeDateStamp (const DateTime& time);

} // namespace Tyx
