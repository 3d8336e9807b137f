/*
 * Fills the part of a target rectangle inside the clip with one colour, and reports an opacity
 * kept apart from the colour for the GUI module to apply.
 */
#include "app/graphics/SolidDrawable.h"

#include "tyx/gui/IGraphics.h"

namespace Tyx {

SolidDrawable::SolidDrawable (const SolidBrush& source, float opacity) : opacity (opacity)
{
    brush.color = source.color;
}

tresult SolidDrawable::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IDrawable> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void SolidDrawable::draw (const DrawArgs& args)
{
    // A missing port, target or clip draws nothing.
    if (!args.graphics || !args.target || !args.clip)
        return;
    Rect area = *args.target;
    // Nothing is filled when the target and the clip do not overlap.
    if (!area.intersect (*args.clip))
        return;
    args.graphics->fillRect (area, brush);
}

void SolidDrawable::takeOpacityFromColor ()
{
    // The factor is 1/255, so an alpha of 128 gives an opacity of about 0.502 and an alpha of 255
    // gives 1.
    opacity = static_cast<float> (brush.color.alpha) * 0.003921569f;
    brush.color.alpha = 255;
}

} // namespace Tyx
