/*
 * Draws and edits a dynamics transfer curve for displays such as CompDisplay. Subclasses name the
 * parameters and give the threshold, ratio and knee as fractions 0..1. This class draws the
 * background, a grid, the diagonal, the filled curve and its handles. Mouse steps on a handle
 * become parameter steps, and every observed change repaints.
 */
#include "controlpanel/mixer/displays/DynDisplay.h"

#include "controlpanel/mixer/displays/DisplayConstants.h"

#include "app/gui/GraphicsHelper.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IGraphics.h"

namespace Veltaron {

using Tyx::int32;
using Tyx::IParameter;
using Tyx::Point;

TYX_DEFINE_CLASS (DynDisplay, ProcessingDisplay);

namespace {

// Views this width or narrower hide the handles and ignore presses on them.
constexpr int32 kPointsFromWidth = 80;

} // namespace

DynDisplay::DynDisplay (Tyx::IController* controller, uint64_t deviceID, const Tyx::Rect& size)
: ProcessingDisplay (controller, deviceID, size, "Kesh")
{
}

double DynDisplay::readValue (const char* name) const
{
    return valueOf (findParameter (name));
}

void DynDisplay::moveValue (const char* name, int32 delta)
{
    // One mouse pixel is 1/255 of the parameter value, so a 10-pixel step adds about 0.039.
    if (IParameter* parameter = findParameter (name))
        parameter->setValue (Tyx::Variant (parameter->getValue ().asDouble () + delta / 255.), true);
}

void DynDisplay::observeNamed (std::initializer_list<const char*> names, bool stop)
{
    for (const char* name : names)
        observeParameter (findParameter (name), stop);
}

void DynDisplay::parameterChanged (IParameter&)
{
    invalidateAll ();
}

bool DynDisplay::showsPoints ()
{
    return getClient ().getWidth () > kPointsFromWidth;
}

//------------------------------------------------------------------------------------------------
// Geometry and drawing
//------------------------------------------------------------------------------------------------

Tyx::Rect DynDisplay::getPointRect (int32 index)
{
    // At most two handles exist, so index 2 is refused even when countPoints reports more.
    if (index < 0 || index >= countPoints () || index > 1)
        return Tyx::Rect ();
    const Tyx::Rect client = getClient ();
    const double w = client.getWidth ();
    const double h = client.getHeight ();
    const double t = getThresholdPosition ();
    const double yt = h - h * t;
    // The threshold handle sits on the diagonal at t, and the ratio handle sits two pixels in from
    // the right edge at r times the threshold height. With w 100, h 60, t 0.5 and r 0.5, the
    // centres are (50, 30) and (98, 15).
    const Point centre = index == 0 ? Point (int32 (t * w), int32 (yt)) : Point (int32 (w - 2), int32 (getRatioPosition () * yt));
    return Tyx::Rect (centre.x - pointRadius, centre.y - pointRadius, centre.x + pointRadius, centre.y + pointRadius);
}

int32 DynDisplay::hitTestPoint (const Point& point)
{
    if (!showsPoints ())
        return -1;
    // The threshold is tried first, so where the two handles overlap a press picks it.
    if (isNearPoint (getPointRect (0), point))
        return 0;
    if (countPoints () > 1 && isNearPoint (getPointRect (1), point))
        return 1;
    return -1;
}

void DynDisplay::onAttached (Tyx::int64 value)
{
    thresholdBrush.color = getThemeColor ("threshball", DisplayConstants::kWhite);
    ratioBrush.color = getThemeColor ("ratioball", DisplayConstants::kWhite);
    ProcessingDisplay::onAttached (value);
}

void DynDisplay::draw (Tyx::ViewEvent& event)
{
    Tyx::IGraphics* port = event.graphics;
    if (!port)
        return;
    const Tyx::Rect client = getClient ();
    const int32 w = client.getWidth ();
    const int32 h = client.getHeight ();
    const int32 right = w - 1;
    const int32 bottom = h - 1;

    IParameter* on = getOnParameter ();
    // Without an on parameter, the display always counts as lit.
    const bool lit = !on || on->getValue ().asDouble () != 0.;
    const Point origin (0, 0);
    if (Tyx::IImage* image = lit ? getLitImage () : getDimImage ())
        port->drawImage (image, &origin, nullptr);

    if (showsGrid () && w > 2 && h > 2)
    {
        // One grid cell per 12 units of getRange. A range of 48 gives 4 cells; on a 100-pixel
        // view, the vertical lines fall at 73, 49 and 24, counted in from the right.
        const double cells = getRange () / 12.;
        const double span = w - 2;
        for (int32 k = 1;; k++)
        {
            const double x = span - k * span / cells;
            if (x <= 0.)
                break;
            port->drawLine (Point (int32 (x), h - 2), Point (int32 (x), 1), gridPen);
        }
        const double height = h - 2;
        for (int32 k = 0;; k++)
        {
            const double y = (k - 1) * height / cells;
            if (y >= height)
                break;
            port->drawLine (Point (1, int32 (y)), Point (w - 2, int32 (y)), gridPen);
        }
    }

    port->drawLine (Point (1, bottom), Point (right, 1), shadePen);

    if (Tyx::AutoPtr<Tyx::IGraphicsPath> path = Tyx::GraphicsHelper::createPath ())
    {
        const double t = getThresholdPosition ();
        std::vector<Point> corners;
        if (usesGateCurve ())
        {
            const int32 x = int32 (w * t);
            const int32 y = h - int32 (h * t);
            // The gate curve is empty below the threshold, then rises in a vertical edge up to the
            // diagonal and follows the diagonal to the top right corner.
            corners = {Point (x, h), Point (x, y), Point (w, 0), Point (w, h)};
        }
        else
        {
            const double r = getRatioPosition ();
            const double xt = w * t;
            const double yt = h - h * t;
            // ye is the curve's height at the right edge, r times the threshold height. With r 1
            // the line is flat after the threshold; with r 0 it reaches the top.
            const double ye = r * yt;
            corners = {Point (0, h), Point (int32 (xt), int32 (yt))};
            if (getSoftKnee () != 0.)
            {
                // A soft knee replaces the threshold corner with three points: one 15% before it
                // on the diagonal, one 15% after it on the ratio line, and one at the average of
                // the threshold and those two points' midpoint.
                const double k1x = 0.85 * xt;
                const double k1y = h - 0.85 * t * h;
                const double k2x = xt + 0.15 * (w - xt);
                const double k2y = yt - 0.15 * (yt - ye);
                const double mx = (((k2x - k1x) / 2 + k1x) + xt) / 2;
                const double my = (((k1y - k2y) / 2 + k2y) + yt) / 2;
                corners = {Point (0, h), Point (int32 (k1x), int32 (k1y)), Point (int32 (mx), int32 (my)),
                           Point (int32 (k2x), int32 (k2y))};
            }
            corners.push_back (Point (w, int32 (ye)));
            corners.push_back (Point (w, h));
        }
        // Consecutive corners are joined and the figure is closed back to the first corner,
        // enclosing the area under the curve.
        for (size_t i = 0; i + 1 < corners.size (); i++)
            path->addLine (corners[i], corners[i + 1]);
        path->closeFigure ();
        port->drawPath (path, curvePen);
        if (lit)
            port->fillPath (path, shadeBrush);
    }

    if (showsPoints ())
        for (int32 i = 0; i < countPoints (); i++)
        {
            const Tyx::Rect point = getPointRect (i);
            port->drawEllipse (point, pointPen);
            if (lit)
                port->fillEllipse (Tyx::Rect (point.left + 1, point.top + 1, point.right - 1, point.bottom - 1),
                                   i == 0 ? thresholdBrush : ratioBrush);
        }

    // Drawn last, so the highlight covers everything inside the one-pixel border.
    if (dropHighlight)
        port->fillRect (Tyx::Rect (1, 1, right, bottom), dropBrush);
}

//------------------------------------------------------------------------------------------------
// Mouse
//------------------------------------------------------------------------------------------------

bool DynDisplay::onMouseDown (Tyx::MouseEvent& event)
{
    if (pressWithoutEditing (event))
    {
        // A press the display does not edit clears any selection.
        selectedPoint = -1;
        return true;
    }
    selectedPoint = hitTestPoint (event.where);
    if (selectedPoint < 0)
        return true;
    lastPoint = event.where;
    // Grabbing a handle switches the processor on when its on parameter is not already 1.
    if (IParameter* on = getOnParameter (); on && valueOf (on) != 1.)
        on->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    cursor = kCursorDrag;
    return true;
}

bool DynDisplay::onMouseMove (Tyx::MouseEvent& event)
{
    UserControl::onMouseMove (event);
    cursor = selectedPoint >= 0 ? kCursorDrag : 0;
    if (selectedPoint < 0)
        return true;
    // Screen y grows downward. Dragging the ratio handle down 5 pixels adds 5 steps to the ratio;
    // dragging the threshold up adds to the threshold. Sideways moves change only the threshold.
    const int32 dy = event.where.y - lastPoint.y;
    if (dy != 0)
    {
        if (selectedPoint == 1)
            moveRatio (dy);
        else
            moveThreshold (-dy);
    }
    const int32 dx = event.where.x - lastPoint.x;
    if (dx != 0 && selectedPoint == 0)
        moveThreshold (dx);
    invalidateAll ();
    // Updated on each step, so every move applies only the distance since the previous one.
    lastPoint = event.where;
    return true;
}

void DynDisplay::endDrag ()
{
    // Only a drag of a visible handle needs a repaint when it ends.
    if (showsPoints () && selectedPoint >= 0)
        invalidateAll ();
    selectedPoint = -1;
    cursor = 0;
}

} // namespace Veltaron
