/*
 * Implements a sprite that only keeps state. show, hide, moveTo, resize and refresh update its
 * rectangle, its visibility and its counters, and their flags arguments are ignored. drawInto has
 * the drawable paint into the sprite's own area.
 */
#include "views/Sprite.h"

namespace Tyx::Gui {

tresult Sprite::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ISprite> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

tresult Sprite::setup (IView* newView, const Rect& newSize, IDrawable* newDrawable)
{
    // A null drawable is refused and leaves the earlier state untouched. A null view is accepted.
    if (!newDrawable)
        return kInvalidArgument;
    view.share (newView);
    drawable.share (newDrawable);
    size = newSize;
    return kResultOk;
}

void Sprite::show (int32)
{
    visible = true;
}

void Sprite::hide (int32)
{
    visible = false;
}

void Sprite::moveTo (const Point& position, int32)
{
    size.moveTo (position);
}

void Sprite::resize (const Rect& newSize)
{
    size = newSize;
    resizes++;
}

void Sprite::refresh ()
{
    refreshes++;
}

void Sprite::drawInto (IGraphics& graphics)
{
    if (!drawable)
        return;
    // The drawable gets a rectangle at the origin with the sprite's size, not the sprite's
    // position in the view.
    const Rect area (0, 0, size.getWidth (), size.getHeight ());
    DrawArgs args;
    args.graphics = &graphics;
    args.target = &area;
    args.clip = &area;
    drawable->draw (args);
}

} // namespace Tyx::Gui
