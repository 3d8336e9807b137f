/*
 * Both clocks read CLOCK_MONOTONIC, so the values measure elapsed time and not the time of day;
 * for example, 2 s and 345678901 ns give 2345 ms.
 */
#include "tyx/base/Time.h"

#include <ctime>

namespace Tyx::System {

double getSeconds ()
{
    timespec now {};
    clock_gettime (CLOCK_MONOTONIC, &now);
    return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) * 1e-9;
}

int64 getMilliseconds ()
{
    timespec now {};
    clock_gettime (CLOCK_MONOTONIC, &now);
    return static_cast<int64> (now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace Tyx::System
