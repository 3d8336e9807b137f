#pragma once

#include "app/graphics/PolyPoints.h"
#include "tyx/gui/Graphics.h"

namespace Tyx {

class IGraphics;

/// Collects points in a fixed batch and draws them through the port whenever the batch fills, so any number of
/// points goes out with a fixed buffer. Add every point or segment, then flush.
class PolyPointHelper
{
public:
    PolyPointHelper (int32 capacity, const Pen& pen);      ///< a batch of capacity points (at least 2) that never grows
    virtual ~PolyPointHelper () = default;
    PolyPointHelper (const PolyPointHelper&) = delete;
    PolyPointHelper& operator= (const PolyPointHelper&) = delete;

    void add (IGraphics& graphics, const Point& point);                        ///< draws a full batch first
    void addLine (IGraphics& graphics, const Point& from, const Point& to);    ///< draws first when the pair does not fit
    void flush (IGraphics& graphics);                                          ///< draws what is collected

    const Pen& getPen () const { return pen; }                  ///< the line style
    void setPen (const Pen& newPen) { pen = newPen; }           ///< for the points drawn from now on
    const PolyPoints& getPoints () const { return points; }    ///< the batch

protected:
    /// Draws the collected points; the batch is emptied by the caller.
    virtual void draw (IGraphics& graphics) = 0;

    Pen pen;
    PolyPoints points;

private:
    void drawAndEmpty (IGraphics& graphics);
};

} // namespace Tyx
