#pragma once

// Library-internal: scanning UTF-16 text eight units at a time.

#include "tyx/base/Types.h"

#include <cstring>

namespace Tyx {

/// Eight UTF-16 units in one vector register (GCC's and Clang's vector extension). Comparing two gives a
/// UnitMask with all bits set in the lanes where the comparison holds.
using UnitVector = uint16 __attribute__ ((vector_size (16)));
/// The result of comparing UnitVectors lane by lane.
using UnitMask = int16 __attribute__ ((vector_size (16)));

/// The eight units from `units` on (which need no particular alignment).
inline UnitVector loadUnits (const uchar* units)
{
    UnitVector vector;
    std::memcpy (&vector, units, sizeof (vector));
    return vector;
}

/// True when the comparison held in any lane.
inline bool anyLane (UnitMask mask)
{
    uint64 halves[2];
    std::memcpy (halves, &mask, sizeof (halves));
    return (halves[0] | halves[1]) != 0;
}

} // namespace Tyx
