/*
 * Draws each batch of collected points as one curve through them, with the tension set at
 * construction and the helper's pen.
 */
#include "app/graphics/DrawCurveHelper.h"

#include "tyx/gui/IGraphics.h"

namespace Tyx {

DrawCurveHelper::DrawCurveHelper (int32 capacity, const Pen& pen, float tension)
    : PolyPointHelper (capacity, pen), tension (tension)
{
}

void DrawCurveHelper::draw (IGraphics& graphics)
{
    graphics.drawCurve (points.getPoints (), points.getCount (), pen, tension);
}

} // namespace Tyx
