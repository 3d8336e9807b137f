/*
 * Holds points in a vector kept as long as the capacity, while count marks how many are in use;
 * add and addLine fill slots in order and grow the room only when kCanGrow is set, and removeAll
 * just resets the count.
 */
#include "app/graphics/PolyPoints.h"

namespace Tyx {

PolyPoints::PolyPoints (int32 initialCapacity, bool canGrow) : flags (canGrow ? kCanGrow : 0)
{
    // If allocation fails the result is ignored and the batch keeps room 0.
    static_cast<void> (setCapacity (initialCapacity));
}

PolyPoints::PolyPoints (const Point* list, int32 listCount, bool canGrow) : flags (canGrow ? kCanGrow : 0)
{
    // A null or empty list, or a failed allocation, leaves an empty batch.
    if (list && listCount > 0 && setCapacity (listCount))
    {
        for (int32 i = 0; i < listCount; i++)
            static_cast<void> (points.setAt (i, list[i]));
        count = listCount;
    }
}

PolyPoints::PolyPoints (const PolyPoints& other)
    : Unknown (), flags (other.flags), count (other.count), capacity (other.capacity), points (other.points)
{
    // A copy that ran out of memory is an empty batch rather than one that claims points it lacks.
    if (points.count () != capacity)
    {
        points.removeAll ();
        count = capacity = 0;
    }
}

bool PolyPoints::setCapacity (int32 newCapacity)
{
    // Negative room counts as none.
    if (newCapacity < 0)
        newCapacity = 0;
    if (newCapacity == capacity)
        return true;
    if (!points.resize (newCapacity))
        return false;
    // Default points fill the vector up to the new room, so every slot below the capacity exists
    // for setAt.
    while (points.count () < newCapacity)
        if (!points.add (Point ()))
            return false;
    capacity = newCapacity;
    // Shrinking below the count drops the points past the new end.
    if (count > capacity)
        count = capacity;
    return true;
}

bool PolyPoints::add (const Point& point)
{
    // Growth is one slot at a time: a full batch of 4 that may grow gets room 5 and stores the
    // point at index 4.
    if (count >= capacity && (!(flags & kCanGrow) || !setCapacity (capacity + 1)))
        return false;
    static_cast<void> (points.setAt (count++, point));
    return true;
}

bool PolyPoints::addLine (const Point& from, const Point& to)
{
    // Both points need room: at count 3 of capacity 4 a fixed batch refuses the pair, while a
    // growing one goes to room 6.
    if (capacity < count + 2 && (!(flags & kCanGrow) || !setCapacity (capacity + 2)))
        return false;
    static_cast<void> (points.setAt (count++, from));
    static_cast<void> (points.setAt (count++, to));
    return true;
}

} // namespace Tyx
