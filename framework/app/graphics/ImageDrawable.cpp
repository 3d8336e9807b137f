/*
 * Wraps a retained image as a drawable: draw paints it unscaled at the target's top-left, handing
 * the port the stored mode and opacity, while getOpacity stays at 1 so the fading is applied only
 * once.
 */
#include "app/graphics/ImageDrawable.h"

#include "tyx/gui/IGraphics.h"

namespace Tyx {

ImageDrawable::ImageDrawable (IImage* source, int32 mode, float opacity)
{
    image.share (source);
    imageMode.mode = mode;
    imageMode.opacity = opacity;
}

tresult ImageDrawable::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IImageDrawable> (this, iid, object))
        return kResultOk;
    // IDrawable is answered through the IImageDrawable base, and the caller receives a retained
    // pointer.
    if (iid == IDrawable::iid)
    {
        // The same part answers both: IImageDrawable starts with IDrawable.
        IDrawable* drawable = static_cast<IImageDrawable*> (this);
        drawable->retain ();
        *object = drawable;
        return kResultOk;
    }
    return Unknown::queryInterface (iid, object);
}

void ImageDrawable::draw (const DrawArgs& args)
{
    // Without a port or a target there is nowhere to paint.
    if (!args.graphics || !args.target)
        return;
    const Point position = args.target->getLeftTop ();
    args.graphics->drawImage (image, &position, &imageMode);
}

} // namespace Tyx
