/*
 * Draws the ticks and value labels of a parameter's scale inside a rectangle, horizontally or
 * vertically. The parameter's curve gives tick positions in levels, with 0 and 1 mapping to the
 * rectangle's edges; chooseLevel picks the first level whose ticks lie far enough apart,
 * applyFactor may stretch or mirror the positions, and each position is rounded to a pixel row or
 * column. setStyle reads font and colours from a visual style and then lets the style's opacity
 * replace both colours' alpha.
 */
#include "app/graphics/ScaleDrawer.h"

#include "app/params/ParamMath.h"
#include "tyx/app/params/IParamCurve.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/IGraphics.h"
#include "tyx/gui/IVisualStyle.h"

#include <cmath>

namespace Tyx {

namespace {

constexpr Color kOpaqueWhite (255, 255, 255, 255);

/// Labels are aligned with these values of the port's text alignment.
constexpr int32 kVerticalLabelAlignment = kAlignRight;
constexpr int32 kHorizontalLabelAlignment = kAlignLeft;

int32 pixel (double coordinate)
{
    // Rounds half up for positive coordinates: 12.5 becomes 13 and 12.4 becomes 12.
    return ParamMath::truncateToInt32 (coordinate + 0.5);
}

} // namespace

ScaleDrawer::ScaleDrawer (const Rect& rect, IParameter* parameter)
: rect (rect), parameter (parameter), tickColor (kOpaqueWhite), textColor (kOpaqueWhite), font (Font::getDefaultFont ())
{}

void ScaleDrawer::setStyle (IVisualStyle& style)
{
    font = Font (style.getFont ("textfont", Font::getDefaultFont ().getDescription ()));
    tickColor = style.getColor ("scale.tickcolor", tickColor);
    textColor = style.getColor ("scale.textcolor", textColor);
    setOpacity (style.getMetric ("opacity", 1.f));
}

void ScaleDrawer::setOpacity (float opacity)
{
    const float a = opacity * 255.f;
    // NaN fails both comparisons and ends at 0.
    const uint8 alpha = a > 255.f ? 255 : (a >= 0.f ? static_cast<uint8> (a) : 0);
    tickColor.alpha = alpha;
    textColor.alpha = alpha;
}

int32 ScaleDrawer::getSpan (bool vertical) const
{
    // One less than the size, because position 1 lands on the last pixel, not past it.
    return (vertical ? rect.getHeight () : rect.getWidth ()) - 1;
}

bool ScaleDrawer::chooseLevel (IParamCurve& curve, int32& level, int32& count, bool vertical) const
{
    const int32 span = getSpan (vertical);
    // level is both input and result: the caller passes the first level to try and reads back the
    // chosen one with its tick count. A span of 199 pixels with 40 ticks gives 199 / 40 = 4 pixels
    // between them, which is compared with kMinTickDistance.
    for (;; level++)
    {
        count = curve.countTicks (level);
        // A level without ticks ends the search with nothing to draw.
        if (count <= 0)
            return false;
        // Level 3 is the coarsest: when even its ticks crowd, it is drawn as it is, count and positions alike.
        if (span / count > kMinTickDistance || level >= 3)
            return true;
    }
}

float ScaleDrawer::applyFactor (float position) const
{
    float p = position * factor;
    // A negative factor mirrors the scale: with factor -1, position 0.25 becomes 0.75.
    if (factor < 0.f)
        p += 1.f;
    return p;
}

void ScaleDrawer::drawLevel (IGraphics& graphics, IParamCurve& curve, int32 level, int32 count, float width,
                             bool vertical)
{
    const Pen pen {0, tickColor, width};
    for (int32 i = 0; i < count; i++)
    {
        const double p = applyFactor (curve.getTickPosition (level, i));
        if (vertical)
        {
            // Vertical positions rise upwards: with top 10 and height 101, position 0 maps to row
            // 110 and position 1 to row 10.
            const int32 row = pixel ((1.0 - p) * (rect.getHeight () - 1) + rect.top);
            // Ticks pushed outside the rectangle by the factor are skipped.
            if (row >= rect.top && row <= rect.bottom)
                graphics.drawLine (Point {rect.left, row}, Point {rect.right, row}, pen);
        }
        else
        {
            // With left 0 and width 201, position 0.5 maps to column 100.
            const int32 column = pixel (p * (rect.getWidth () - 1) + rect.left);
            if (column >= rect.left && column <= rect.right)
                graphics.drawLine (Point {column, rect.top}, Point {column, rect.bottom}, pen);
        }
    }
}

void ScaleDrawer::drawTicks (IGraphics& graphics, const Rect&, int32 flags)
{
    // Without a parameter or a curve nothing is drawn.
    IParamCurve* curve = parameter ? parameter->getCurve () : nullptr;
    if (!curve)
        return;
    const bool vertical = (flags & kVertical) != 0;
    int32 level = 1;
    int32 count = 0;
    if (!chooseLevel (*curve, level, count, vertical))
        return;
    drawLevel (graphics, *curve, level, count, 1.f, vertical);
    // Only when the first level fits are the level 2 ticks drawn again on top of it with a pen 2
    // wide.
    if (level == 1)
        drawLevel (graphics, *curve, 2, curve->countTicks (2), 2.f, vertical);
}

ScaleDrawer::Label ScaleDrawer::makeLabel (IGraphics& graphics, IParamCurve& curve, int32 level, int32 index,
                                           bool vertical) const
{
    Label label;
    const float raw = curve.getTickPosition (level, index);
    // The text comes from the raw position, while the label's place uses the factored one.
    parameter->toString (label.text, Variant (static_cast<double> (raw)));
    const double p = applyFactor (raw);
    if (vertical)
    {
        // The font size rounded to whole pixels; the label is centred on the tick row by starting
        // half a font height above it.
        const int32 fontHeight = ParamMath::truncateToInt32 (font.getSize () + 0.5);
        label.start =
            ParamMath::truncateToInt32 ((1.0 - p) * (rect.getHeight () - 1) + rect.top - fontHeight * 0.5 + 0.5);
        label.end = label.start + fontHeight;
    }
    else
    {
        // Horizontal labels are as wide as their text and centred on the tick column.
        const int32 width = graphics.getTextWidth (label.text, font.getDescription ());
        label.start = ParamMath::truncateToInt32 (p * (rect.getWidth () - 1) + rect.left - width * 0.5 + 0.5);
        label.end = label.start + width;
    }
    return label;
}

void ScaleDrawer::drawLabels (IGraphics& graphics, const Rect&, int32 flags)
{
    IParamCurve* curve = parameter ? parameter->getCurve () : nullptr;
    if (!curve)
        return;
    const bool vertical = (flags & kVertical) != 0;
    // Labels start one level coarser than the ticks, so fewer of them have to fit.
    int32 level = 2;
    int32 count = 0;
    if (!chooseLevel (*curve, level, count, vertical))
        return;
    // A label that sticks out may move inside only on a scale that is not stretched beyond its rectangle.
    const bool mayShift = std::fabs (factor) <= 1.f;
    const SolidBrush brush {0, textColor};
    for (int32 j = 0; j < count; j++)
    {
        Label label = makeLabel (graphics, *curve, level, j, vertical);
        const int32 low = vertical ? rect.top : rect.left;
        const int32 high = vertical ? rect.bottom : rect.right;
        // The neighbours in screen order: positions rise upwards on a vertical scale, so there the next label
        // lies towards the top.
        const int32 towardStart = vertical ? j + 1 : j - 1;
        const int32 towardEnd = vertical ? j - 1 : j + 1;
        // Example: on a horizontal scale with left 0, a label from -4 to 26 sticks out by 4; if
        // the next label starts at 30 or later it moves to 0..30, otherwise it is skipped and not
        // drawn.
        if (const int32 d = low - label.start; d > 0)
        {
            // Sticks out at the start: the neighbour towards the end must leave room for the move.
            if (!mayShift || towardEnd < 0 || towardEnd >= count)
                continue;
            if (makeLabel (graphics, *curve, level, towardEnd, vertical).start < label.end + d)
                continue;
            label.start += d;
            label.end += d;
        }
        else if (const int32 e = label.end - high; e > 0)
        {
            // At the end the label moves back by its overhang only if the neighbour towards the
            // start ends no later than the moved label's new start.
            if (!mayShift || towardStart < 0 || towardStart >= count)
                continue;
            if (makeLabel (graphics, *curve, level, towardStart, vertical).end > label.start - e)
                continue;
            label.start -= e;
            label.end -= e;
        }
        // Vertical labels span the rectangle's width and align right; horizontal ones span its
        // height and align left.
        if (vertical)
            graphics.drawText (Rect (rect.left, label.start, rect.right, label.end), label.text, font.getDescription (),
                               brush, kVerticalLabelAlignment);
        else
            graphics.drawText (Rect (label.start, rect.top, label.end, rect.bottom), label.text, font.getDescription (),
                               brush, kHorizontalLabelAlignment);
    }
}

} // namespace Tyx
