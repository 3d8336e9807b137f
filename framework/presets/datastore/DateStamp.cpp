/*
 * Turns a date-time into a comparable stamp: the day and second counts are built with wrapping
 * 32-bit steps, then joined in 64 bits.
 */
#include "presets/datastore/DateStamp.h"

namespace Tyx {

namespace {

/// 32-bit arithmetic that wraps instead of overflowing.
int32 wrap (int64 value)
{
    return static_cast<int32> (static_cast<uint32> (static_cast<uint64> (value)));
}

int32 add (int32 a, int32 b) { return wrap (static_cast<int64> (a) + b); }
int32 multiply (int32 a, int32 b) { return wrap (static_cast<int64> (a) * b); }

} // namespace

int64 makeDateStamp (const DateTime& time)
{
    // For 2024-01-01 this gives 752928 + 31 + 1 - 403 = 752557 days.
    const int32 days = add (add (add (multiply (time.year, 372), multiply (time.month, 31)), time.day), -403);
    const int32 seconds = add (add (multiply (time.hour, 3600), multiply (time.minute, 60)), time.second);
    return static_cast<int64> (days) * 86400 + seconds;
}

} // namespace Tyx
