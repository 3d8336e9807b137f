/*
 * Streams points to a subclass's draw in fixed batches: add and addLine draw and empty a batch
 * that lacks room before appending, and flush draws the remainder, so the buffer never grows and
 * the caller must flush last.
 */
#include "app/graphics/PolyPointHelper.h"

#include <algorithm>

namespace Tyx {

// Room for at least a pair: a line always fits into an emptied batch.
PolyPointHelper::PolyPointHelper (int32 capacity, const Pen& pen) : pen (pen), points (std::max (capacity, 2), false) {}

void PolyPointHelper::drawAndEmpty (IGraphics& graphics)
{
    draw (graphics);
    points.removeAll ();
}

void PolyPointHelper::add (IGraphics& graphics, const Point& point)
{
    // The count check keeps an empty batch from being drawn.
    if (points.isFull () && points.getCount () > 0)
        drawAndEmpty (graphics);
    // A point that still finds no room is dropped.
    static_cast<void> (points.add (point));
}

void PolyPointHelper::addLine (IGraphics& graphics, const Point& from, const Point& to)
{
    // A segment is never split between two batches: with one free slot left, the batch is drawn
    // first and both ends go into the next one.
    if (points.getCapacity () < points.getCount () + 2 && points.getCount () > 0)
        drawAndEmpty (graphics);
    static_cast<void> (points.addLine (from, to));
}

void PolyPointHelper::flush (IGraphics& graphics)
{
    if (points.getCount () > 0)
        drawAndEmpty (graphics);
}

} // namespace Tyx
