#pragma once

// Library-internal: scanning UTF-16 text eight units at a time, and widening eight bytes into eight units.

#include "tyx/base/Types.h"

#include <cstring>

namespace Tyx {

/// Eight UTF-16 units in one vector register (GCC's and Clang's vector extension). Comparing two gives a
/// UnitMask with all bits set in the lanes where the comparison holds.
using UnitVector = uint16 __attribute__ ((vector_size (16)));
/// The result of comparing UnitVectors lane by lane.
using UnitMask = int16 __attribute__ ((vector_size (16)));
/// Eight bytes in one vector: `__builtin_convertvector` widens them into a UnitVector, or narrows one into them.
using ByteVector = uint8 __attribute__ ((vector_size (8)));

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
