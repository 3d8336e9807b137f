/*
 * Tracks the drop target of a drag over an item view. Enter and over steps look up the item under
 * the pointer, ask the verifier about it, and pass the answer to setTarget, which redraws the old
 * and new target only when they differ. Leave and after-drop clear the target, and drop succeeds
 * only while a target is shown.
 */
#include "views/ItemDragHandler.h"

#include "tyx/gui/Events.h"
#include "views/ItemIndexIterator.h"

namespace Tyx::Gui {

ItemDragHandler::ItemDragHandler (View& view, IItemView& itemView, IItemDragVerifier& verifier)
: itemView (itemView), verifier (verifier)
{
    this->view.share (&view);
}

tresult ItemDragHandler::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IDragHandler> (this, iid, object) || answerInterface<IItemDragRecorder> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

bool ItemDragHandler::verify (const DragEvent& event)
{
    ItemIndex item;
    int32 position = IItemDragVerifier::kOnItem;
    if (!itemView.findItem (item, event.where))
    {
        // Off any row, the verifier is asked about kind 1 with value 0, which stands for the view
        // as a whole.
        item = ItemIndex {1, 0};
        position = IItemDragVerifier::kInView;
    }
    verifications++;
    const auto keep = retained (this);      // the verifier may let its child handler go while it decides
    // The verifier may rewrite position, and the value it leaves is the one that is shown and
    // recorded.
    const bool accepted = verifier.verifyTarget (item, &position);
    setTarget (accepted, item, position);
    return accepted;
}

void ItemDragHandler::setTarget (bool shown, const ItemIndex& item, int32 position)
{
    // An unchanged target returns before any redraw. Two hidden states count as unchanged,
    // whatever item is passed.
    if (hasTarget == shown && (!shown || (ItemIndexIterator::isSameItem (target, item) && targetPosition == position)))
        return;
    if (hasTarget)
        itemView.invalidateItem (target);
    hasTarget = shown;
    // A hidden target is reset to an empty index and position 0, so getTarget and the next
    // comparison see no stale item.
    target = shown ? item : ItemIndex ();
    targetPosition = shown ? position : 0;
    if (hasTarget)
        itemView.invalidateItem (target);
}

bool ItemDragHandler::dragLeave (const DragEvent&)
{
    setTarget (false, ItemIndex (), 0);
    return true;
}

bool ItemDragHandler::drop (const DragEvent&)
{
    // Drop only reports whether a target is shown; no data is inserted here.
    return hasTarget;
}

bool ItemDragHandler::afterDrop (const DragEvent&)
{
    setTarget (false, ItemIndex (), 0);
    return true;
}

bool ItemDragHandler::getTarget (ItemIndex& item, int32& position)
{
    if (!hasTarget)
        return false;
    item = target;
    position = targetPosition;
    return true;
}

} // namespace Tyx::Gui
