#pragma once

#include "app/controls/Font.h"
#include "tyx/app/gui/Rect.h"
#include "tyx/gui/Graphics.h"

namespace Tyx {

class IGraphics;
class IParamCurve;
class IParameter;
class IVisualStyle;

/// Draws the scale of a parameter next to a control: tick lines and value labels at the tick positions its
/// curve reports, thinned out level by level until neighbouring ticks stay more than 6 pixels apart. A value
/// made on the stack for one drawing pass; the meters draw their dB scales with it.
class ScaleDrawer
{
public:
    /// Bits of the flags of the drawing calls.
    enum Flags : int32
    {
        kVertical = 0x2 ///< positions run from the bottom (0) to the top (1); else from left to right
    };

    static constexpr int32 kMinTickDistance = 6; ///< neighbouring ticks must stay further apart than this

    ScaleDrawer (const Rect& rect, IParameter* parameter);

    Rect rect;                       ///< the area of the scale
    IParameter* parameter = nullptr; ///< whose curve gives the ticks and whose text the labels; borrowed
    float factor = 1.f;              ///< multiplies every position; a negative factor also adds 1 (-1 reverses)
    Color tickColor;                 ///< tick lines (opaque white)
    Color textColor;                 ///< labels (opaque white)
    Font font;                       ///< labels (the default font)

    /// Font "textfont", colours "scale.tickcolor" and "scale.textcolor", then the metric "opacity" (default 1).
    void setStyle (IVisualStyle& style);
    /// Sets the opacity byte of both colours: o x 255, kept within 0..255.
    void setOpacity (float opacity);

    /// The tick lines; the level 2 ticks again with a wider pen when the finest level is drawn.
    void drawTicks (IGraphics& graphics, const Rect& updateRect, int32 flags);
    /// The value labels; those that stick out are moved inside when a neighbour leaves room, else dropped.
    void drawLabels (IGraphics& graphics, const Rect& updateRect, int32 flags);

private:
    /// The span of the positions in pixels.
    int32 getSpan (bool vertical) const;
    /// The first level from `level` up to 3 whose ticks stay apart (else level 3) and its count; false when a
    /// level tried has no ticks at all.
    bool chooseLevel (IParamCurve& curve, int32& level, int32& count, bool vertical) const;
    /// The tick's position with the factor applied.
    float applyFactor (float position) const;
    void drawLevel (IGraphics& graphics, IParamCurve& curve, int32 level, int32 count, float width, bool vertical);

    /// Where a label's text sits before any shift: top (vertical) or left (horizontal) edge and its extent.
    struct Label
    {
        String text;
        int32 start = 0; ///< top or left
        int32 end = 0;   ///< bottom or right
    };
    Label makeLabel (IGraphics& graphics, IParamCurve& curve, int32 level, int32 index, bool vertical) const;
};

} // namespace Tyx
