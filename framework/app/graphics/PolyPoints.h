#pragma once

#include "core/containers/Vector.h"
#include "tyx/app/gui/Point.h"
#include "tyx/base/Unknown.h"

namespace Tyx {

/// A batch of points for the graphics port's line and curve calls, with a fixed room that may grow.
class PolyPoints : public Unknown
{
public:
    enum Flags : int32
    {
        kCanGrow = 1 << 0   ///< add and addLine make room when full
    };

    PolyPoints (int32 capacity, bool canGrow);                          ///< empty, with room for capacity points
    PolyPoints (const Point* points, int32 count, bool canGrow);        ///< a copy of the points, full
    PolyPoints (const PolyPoints& other);                               ///< flags, room and points

    /// New room; the points beyond it are dropped. False when memory runs out (the batch stays as it was).
    bool setCapacity (int32 newCapacity);
    /// Appends the point; false when full and not allowed to grow (or out of memory).
    [[nodiscard]] bool add (const Point& point);
    /// Appends both points of a segment, or neither; false when there is no room for both and no growth.
    [[nodiscard]] bool addLine (const Point& from, const Point& to);
    void removeAll () { count = 0; }                                    ///< keeps the room

    int32 getFlags () const { return flags; }                           ///< Flags bits
    int32 getCount () const { return count; }                           ///< points in use
    int32 getCapacity () const { return capacity; }                     ///< room reserved
    const Point* getPoints () const { return points.getItems (); }      ///< the first count are in use
    bool isFull () const { return count >= capacity; }                  ///< no room without growing

private:
    int32 flags = 0;
    int32 count = 0;
    int32 capacity = 0;
    Vector<Point> points {50};      ///< as many items as the capacity
};

} // namespace Tyx
