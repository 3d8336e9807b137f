/*
 * Default drag steps for handlers: enter and over move the feedback sprite with the pointer, leave
 * and drop hide it, and every step answers true.
 */
#include "app/dragdrop/AbstractDragHandler.h"

#include "tyx/gui/Events.h"

namespace Tyx {

AbstractDragHandler::~AbstractDragHandler ()
{
    // The sprite is hidden before it is released, so no sprite is left showing after the handler
    // is gone.
    hideSprite ();
    sprite.release ();
}

bool AbstractDragHandler::dragEnter (const DragEvent& event)
{
    moveSprite (event);
    return true;
}

bool AbstractDragHandler::dragOver (const DragEvent& event)
{
    moveSprite (event);
    return true;
}

bool AbstractDragHandler::dragLeave (const DragEvent&)
{
    hideSprite ();
    return true;
}

bool AbstractDragHandler::drop (const DragEvent&)
{
    hideSprite ();
    return true;
}

bool AbstractDragHandler::afterDrop (const DragEvent&)
{
    return true;
}

void AbstractDragHandler::moveSprite (const DragEvent& event)
{
    if (!sprite)
        return;
    // The pointer (100,50) with an offset of (12,8) places the sprite at (112,58).
    sprite->moveTo (Point (event.where.x + spriteOffset.x, event.where.y + spriteOffset.y), 1);
    sprite->show (1);
}

void AbstractDragHandler::hideSprite ()
{
    if (sprite)
        sprite->hide (1);
}

} // namespace Tyx
