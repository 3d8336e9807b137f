/*
 * Lays out the views of a list's items as the child views of one control. While the control is
 * attached it observes the list, and an "orderChanged" message reorders and re-stacks the
 * children. Layout is suspended from construction until the first attach, and also while the
 * control itself resizes. Drags whose source is the container's own view get an insertion handler,
 * which turns drops into insertItems or moveItems calls on the list.
 */
#include "app/lists/ListItemContainer.h"

#include "app/dragdrop/DragFeedback.h"
#include "app/dragdrop/IDragFeedbackProvider.h"
#include "app/lists/ItemList.h"
#include "app/lists/ListItem.h"
#include "app/lists/ListItemInsertDragHandler.h"
#include "app/lists/ListItemView.h"
#include "core/objects/Message.h"
#include "tyx/gui/DragTypes.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IUserControlHost.h"
#include "tyx/gui/IView.h"

#include <vector>

namespace Tyx {

// Hidden: containers are made by their owners.
Tyx::Object* ListItemContainer::createNewObject (Tyx::MetaClass&)
{
    // The default made by the class is vertical and has no list.
    return new ListItemContainer (nullptr, Rect (), StyleFlags {kVertical, 0});
}
Tyx::MetaClass ListItemContainer::metaClass (&UserControl::metaClass, "ListItemContainer",
                                             &ListItemContainer::createNewObject, nullptr, true);

ListItemContainer::ListItemContainer (ItemList* list, const Rect& size, StyleFlags style)
    : UserControl (size, style), itemList (list)
{
    if (itemList)
        itemList->retain ();
}

ListItemContainer::~ListItemContainer ()
{
    if (itemList)
    {
        // Removing the observer only when one was added keeps each addObserver paired with exactly
        // one removeObserver.
        if (observing)
            itemList->removeObserver (this);
        itemList->release ();
    }
}

void ListItemContainer::onAttached (int64 value)
{
    // Attaching always enables layout, even after an earlier suspendLayout (true).
    layoutSuspended = false;
    if (itemList && !observing)
    {
        itemList->addObserver (this);
        observing = true;
    }
    UserControl::onAttached (value);
}

void ListItemContainer::onRemoved (int64 value)
{
    if (itemList && observing)
    {
        itemList->removeObserver (this);
        observing = false;
    }
    UserControl::onRemoved (value);
}

void ListItemContainer::notify (ISubject* subject, IMessage& message)
{
    if (itemList && Tyx::unknownCast<ItemList> (subject) == itemList && isMessage (message, "orderChanged"))
        layout ();
}

void ListItemContainer::onChildSized (int64 value, const Rect& size)
{
    layout ();
    UserControl::onChildSized (value, size);
}

void ListItemContainer::onSize (const Rect& size)
{
    // The children follow their size modes; stacking them meanwhile would fight that.
    const bool wasSuspended = layoutSuspended;
    // Suspending across the base resize keeps the onChildSized calls of children resizing
    // themselves from stacking in between. The previous state is restored rather than cleared, so
    // an outside suspension survives.
    layoutSuspended = true;
    UserControl::onSize (size);
    layoutSuspended = wasSuspended;
}

void ListItemContainer::suspendLayout (bool state)
{
    layoutSuspended = state;
    if (!state)
        layout ();
}

void ListItemContainer::layout ()
{
    if (layoutSuspended || !view)
        return;
    // The container is retained during the moves and resizes, which call back into views.
    const auto keep = retained (this);
    IViewChildren& children = view->getChildren ();

    if (itemList)
    {
        IView* placedBefore = nullptr;
        // Walking the list backwards puts each view directly in front of the one placed before it.
        // The item views therefore end up as one block in list order at the end, behind any other
        // children.
        for (int32 i = itemList->countItems () - 1; i >= 0; i--)
        {
            ListItemView* itemView = findItemView (itemList->at (i));
            IView* current = itemView ? itemView->getView () : nullptr;
            if (!current)
                continue;
            if (placedBefore)
                children.moveInFront (current, placedBefore);
            else
            {
                // To the end: whatever follows it goes in front of it, in its order.
                std::vector<IView*> behind;
                bool seen = false;
                for (int32 c = 0; c < children.count (); c++)
                {
                    IView* child = children.getAt (c);
                    if (seen)
                        behind.push_back (child);
                    seen = seen || child == current;
                }
                for (IView* child : behind)
                    children.moveInFront (child, current);
            }
            placedBefore = current;
        }
    }

    const bool vertical = isVertical ();
    int32 offset = 0;
    for (int32 c = 0; c < children.count (); c++)
    {
        IView* child = children.getAt (c);
        Rect size = child->getSize ();
        // Only the coordinate along the stacking axis changes; the other one is kept. For example,
        // heights 20 and 30 give tops 0 and 20 and leave the offset at 50.
        const Point target = vertical ? Point (size.left, offset) : Point (offset, size.top);
        offset += vertical ? size.getHeight () : size.getWidth ();
        size.moveTo (target);
        child->setSize (size, kSizeRedraw);
    }
}

IDragHandler* ListItemContainer::createDragHandler (const DragEvent& event)
{
    IDragSession* session = event.session;
    if (!itemList || !session || !view)
        return UserControl::createDragHandler (event);
    // The item views set the container as the source of their drags.
    UnknownPtr<IUnknown> source (session->getSource ());
    UnknownPtr<IUnknown> own (view);
    if (!source || source.get () != own.get ())
        return UserControl::createDragHandler (event);

    int32 options = itemList->getDragOptions ();
    // With reordering allowed and at least two items, every option bit is set, so the insertion
    // handler below is always made.
    if ((options & ItemList::kDragReorder) && itemList->countItems () > 1)
        options = ~0;
    if (!(options & (ItemList::kDragInsertBefore | ItemList::kDragInsertAfter)))
        return UserControl::createDragHandler (event);

    auto handler = makeAuto<ListItemInsertDragHandler> (this, ListItemInsertDragHandler::kModeInsert);
    handler->setActive (true);
    // Reorder is the starting effect until the handler's dragOver picks one from the keys.
    session->setResult (kDropEffectReorder);
    if (UnknownPtr<IDragFeedbackProvider> provider = itemList->asUnknown ())
        handler->setChild (makeAuto<DragFeedback> (provider.get (), this));
    // detach hands the only reference to the caller.
    return handler.detach ();
}

ListItemView* ListItemContainer::itemViewOf (IView* child)
{
    UnknownPtr<IUserControlHost> host (child);
    // An item view is reached through the control host of the child view; a child without one
    // yields null.
    return host ? Tyx::unknownCast<ListItemView> (host->getUserControl ()) : nullptr;
}

ListItemView* ListItemContainer::findItemView (ListItem* item) const
{
    if (!item || !view)
        return nullptr;
    IViewChildren& children = view->getChildren ();
    for (int32 c = 0; c < children.count (); c++)
        if (ListItemView* itemView = itemViewOf (children.getAt (c)); itemView && itemView->getListItem () == item)
            return itemView;
    return nullptr;
}

ListItemView* ListItemContainer::getItemViewAt (int32 index) const
{
    return view ? itemViewOf (view->getChildren ().getAt (index)) : nullptr;
}

} // namespace Tyx
