/*
 * Keeps one line of text in the sprite that follows the pointer, asking the provider for it again
 * at every move.
 */
#include "app/dragdrop/DragFeedback.h"

#include "app/dragdrop/IDragFeedbackProvider.h"
#include "tyx/gui/Events.h"

namespace Tyx {

DragFeedback::DragFeedback (IDragFeedbackProvider* provider, IView* view) : DragHandler (view), provider (provider) {}

DragFeedback::DragFeedback (IDragFeedbackProvider* provider, UserControl* control)
    : DragHandler (control), provider (provider)
{
}

bool DragFeedback::dragOver (const DragEvent& event)
{
    // Without a provider the text stays empty, and the empty text is still used.
    String text;
    if (provider)
        provider->getFeedbackText (text, event);
    // Index 0 is the single header line added below.
    if (sprite)
        DragSpriteBuilder::replaceItemText (sprite, 0, text);
    else if (!spriteTried)
    {
        // Without a sprite class every move would add a line to a drawable nobody shows.
        spriteTried = true;
        spriteBuilder.addHeader (text, 0);
        createSprite ();
    }
    // DragHandler::dragOver is not called here; this method forwards to the child itself and then
    // moves the sprite.
    if (AutoPtr<IDragHandler> next = child)
        next->dragOver (event);
    moveSprite (event);
    return true;
}

} // namespace Tyx
