#pragma once

#include "tyx/base/Types.h"

namespace Tyx::System {

double getSeconds ();           ///< seconds since an arbitrary origin, from the monotonic clock
int64 getMilliseconds ();       ///< milliseconds since the same origin, truncated

} // namespace Tyx::System
