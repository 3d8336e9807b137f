/*
 * Draws each batch of collected points as a connected polyline, switching the port's anti-aliasing
 * bit for that call only.
 */
#include "app/graphics/DrawLinesHelper.h"

#include "tyx/gui/IGraphics.h"

namespace Tyx {

DrawLinesHelper::DrawLinesHelper (int32 capacity, const Pen& pen) : PolyPointHelper (capacity, pen) {}

void DrawLinesHelper::draw (IGraphics& graphics)
{
    const int32 mode = graphics.getMode ();
    graphics.setMode (antiAlias ? (mode | kAntiAlias) : (mode & ~kAntiAlias));
    graphics.drawLines (points.getPoints (), points.getCount (), pen);
    // The saved mode is put back so the caller's later drawing keeps its own anti-aliasing
    // setting.
    graphics.setMode (mode);
}

} // namespace Tyx
