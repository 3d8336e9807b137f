#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

/// A position in integer view coordinates; the drawing record the GUI module and the framework share.
struct Point
{
    int32 x = 0;    ///< horizontal, growing to the right
    int32 y = 0;    ///< vertical, growing downwards

    constexpr Point () = default;
    constexpr Point (int32 x, int32 y) : x (x), y (y) {}    ///< a point at (x, y)

    constexpr bool operator== (const Point& other) const = default;     ///< both coordinates equal
};

} // namespace Tyx
