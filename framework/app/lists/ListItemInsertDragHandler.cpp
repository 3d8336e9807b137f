/*
 * Runs drags inside a ListItemContainer: it tracks which item and which edge the pointer is at and
 * shows a marker sprite there. On drop it converts that place into a list call. The effect follows
 * the modifier keys and the list's drag options through chooseEffect. The mode bits decide whether
 * the pointer may land between items, onto them, or both. dragEnter collects the feedback texts
 * that describeKeys shows as help.
 */
#include "app/lists/ListItemInsertDragHandler.h"

#include "app/controls/CreateInstance.h"
#include "app/dragdrop/IDragFeedbackProvider.h"
#include "app/lists/ItemList.h"
#include "app/lists/ListItem.h"
#include "app/lists/ListItemContainer.h"
#include "app/lists/ListItemView.h"
#include "core/containers/UnknownList.h"
#include "tyx/gui/DragTypes.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IHelpManager.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ViewClasses.h"

#include <algorithm>
#include <utility>

namespace Tyx {

namespace {

/// The theme colour the marker is drawn in.
constexpr int32 kMarkerThemeColor = 3;
/// Within this many pixels of an item's edge the pointer means between items.
constexpr int32 kEdgeZone = 3;
// Opacity of the between-items line.
constexpr float kLineOpacity = 0xBF / 255.0f;
// Opacity of the highlight shown over an item when dropping onto it.
constexpr float kHighlightOpacity = 0x66 / 255.0f;

} // namespace

ListItemInsertDragHandler::ListItemInsertDragHandler (ListItemContainer* container, int32 mode)
    : DragHandler (container), container (container), vertical (container && container->isVertical ()), mode (mode)
{
    ITheme* theme = container ? container->getTheme () : nullptr;
    Color color = theme ? theme->getColor (kMarkerThemeColor) : Color ();
    // The theme colour is drawn at 70 % of its alpha.
    color.alpha = Color::clampChannel (color.alpha * 0.7f);
    marker = makeAuto<SolidDrawable> (SolidBrush {0, color});
    marker->takeOpacityFromColor ();

    sprite = createInstance<ISprite> (kSpriteClass);
    // A sprite that fails to set up is dropped, and placeMarker then only updates the drawable.
    if (sprite && sprite->setup (view, Rect (), marker) != kResultOk)
        sprite.release ();
}

tresult ListItemInsertDragHandler::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IItemListDragHandler> (this, iid, object))
        return kResultOk;
    return DragHandler::queryInterface (iid, object);
}

ItemList* ListItemInsertDragHandler::getItemList () const
{
    return container ? container->getItemList () : nullptr;
}

bool ListItemInsertDragHandler::getInsertPosition (int32& outIndex, int32& outPosition)
{
    // A place after item k is reported as before item k + 1. For example, after 2 becomes before
    // 3, so callers handle only "before" for real items.
    outIndex = index;
    outPosition = position;
    if (outPosition == kAfter && outIndex >= 0)
    {
        outPosition = kBefore;
        outIndex++;
    }
    // The only place that fails is onto nothing, that is index -1 with onto.
    return outIndex >= 0 || outPosition != kOnto;
}

template <class Step>
bool ListItemInsertDragHandler::withMarkerInPlace (Step&& step)
{
    // While the step runs the member sprite is null, so whatever the step reads there sees no
    // sprite. It is put back once the step returns.
    AutoPtr<ISprite> held = std::move (sprite);
    const bool result = step ();
    sprite = std::move (held);
    return result;
}

bool ListItemInsertDragHandler::dragEnter (const DragEvent& event)
{
    alternatives.clear ();
    ItemList* list = getItemList ();
    UnknownPtr<IDragFeedbackProvider> provider (list ? list->asUnknown () : nullptr);
    if (provider && event.session)
    {
        const int32 current = event.session->getResult ();
        // Each key combination is paired with the effect in the same slot below: plain with
        // reorder, Command with insert before, Option with insert after.
        const Alternative choices[] = {{0, String ()}, {kCommand, String ()}, {kOption, String ()}};
        const int32 effects[] = {kDropEffectReorder, kDropEffectInsertBefore, kDropEffectInsertAfter};
        for (int32 i = 0; i < 3; i++)
        {
            // The session's result is set temporarily so the provider words its text for that
            // effect. The original result is restored after the loop.
            event.session->setResult (effects[i]);
            DragEvent variant = event;
            // Only the modifier bits are replaced, so the other key state of the event still
            // reaches the provider.
            variant.keys = (event.keys & ~kModifierMask) | choices[i].keys;
            Alternative alternative {choices[i].keys, String ()};
            provider->getFeedbackText (alternative.text, variant);
            alternatives.push_back (alternative);
        }
        event.session->setResult (current);
    }
    return withMarkerInPlace ([&] { return DragHandler::dragEnter (event); });
}

bool ListItemInsertDragHandler::describeKeys (IHelpInfo& info)
{
    for (const Alternative& alternative : alternatives)
        if (!alternative.text.isEmpty ())
            info.addLine (alternative.keys, alternative.text);
    return true;
}

int32 ListItemInsertDragHandler::chooseEffect (int32 keys) const
{
    ItemList* list = getItemList ();
    const int32 options = list ? list->getDragOptions () : 0;
    // The first effect in the chosen order that the list's options allow wins. Option takes
    // precedence over Command. For example, with Option held and only reordering allowed, the
    // order insert after, insert before, reorder yields reorder.
    static const int32 withOption[] = {kDropEffectInsertAfter, kDropEffectInsertBefore, kDropEffectReorder};
    static const int32 withCommand[] = {kDropEffectInsertBefore, kDropEffectInsertAfter, kDropEffectReorder};
    static const int32 plain[] = {kDropEffectReorder, kDropEffectInsertBefore, kDropEffectInsertAfter};
    const int32* order = (keys & kOption) ? withOption : (keys & kCommand) ? withCommand : plain;
    for (int32 i = 0; i < 3; i++)
    {
        const int32 effect = order[i];
        const int32 needed = effect == kDropEffectReorder       ? ItemList::kDragReorder
                             : effect == kDropEffectInsertBefore ? ItemList::kDragInsertBefore
                                                                 : ItemList::kDragInsertAfter;
        if (options & needed)
            return effect;
    }
    return kDropEffectNone;
}

bool ListItemInsertDragHandler::dragOver (const DragEvent& event)
{
    if (active && event.session)
        event.session->setResult (chooseEffect (event.keys));

    ItemList* list = getItemList ();
    int32 newIndex = -1;
    // Without an item under the pointer the place defaults to after in insert mode and to onto
    // otherwise.
    int32 newPosition = (mode & kModeInsert) ? kAfter : kOnto;
    bool firstHalf = false;
    Rect itemRect;
    bool haveItem = false;
    if (IView* own = container ? container->getView () : nullptr; own && list)
    {
        IViewChildren& children = own->getChildren ();
        for (int32 c = 0; c < children.count () && !haveItem; c++)
        {
            IView* child = children.getAt (c);
            const Rect r = child->getSize ();
            if (event.where.x < r.left || event.where.x >= r.right || event.where.y < r.top || event.where.y >= r.bottom)
                continue;
            ListItemView* itemView = ListItemContainer::itemViewOf (child);
            ListItem* item = itemView ? itemView->getListItem () : nullptr;
            if (!item)
                continue;
            haveItem = true;
            itemRect = r;
            newIndex = list->indexOf (item->asUnknown ());
            const int32 s = vertical ? r.top : r.left;
            const int32 e = vertical ? r.bottom : r.right;
            const int32 p = vertical ? event.where.y : event.where.x;
            // With a vertical item from 40 to 60: y 41 is below 43, so before; y 58 is above 57,
            // so after; y 45 is onto, and since 5 < 10 it lies in the first half.
            if (p < s + kEdgeZone)
                newPosition = kBefore;
            else if (p > e - kEdgeZone)
                newPosition = kAfter;
            else
            {
                newPosition = kOnto;
                firstHalf = p - s < (e - s) / 2;
            }
        }
    }
    // Insert-only mode turns onto into before or after by half of the item. Drop-onto-only mode
    // turns any edge into onto. With both bits set the hit result is kept.
    if (newPosition == kOnto && (mode & kModeInsert) && !(mode & kModeDropOnto))
        newPosition = firstHalf ? kBefore : kAfter;
    else if (newPosition != kOnto && (mode & (kModeInsert | kModeDropOnto)) == kModeDropOnto)
        newPosition = kOnto;

    // The marker moves only when the place changes, not on every pointer move.
    if (newIndex != index || newPosition != position)
    {
        index = newIndex;
        position = newPosition;
        // Onto no item has nothing to show, so the sprite is hidden.
        if (index == -1 && position == kOnto)
            hideSprite ();
        else
            placeMarker (itemRect, haveItem);
    }
    return withMarkerInPlace ([&] { return DragHandler::dragOver (event); });
}

void ListItemInsertDragHandler::placeMarker (const Rect& itemRect, bool haveItem)
{
    Rect r;
    int32 where = position;
    // An empty item rectangle also uses the fallback, so the line then sits after all children.
    if (haveItem && itemRect.right > itemRect.left && itemRect.bottom > itemRect.top)
        r = itemRect;
    else
    {
        // Behind the last item: the area the children cover, from the container's corner.
        if (IView* own = container ? container->getView () : nullptr)
        {
            IViewChildren& children = own->getChildren ();
            for (int32 c = 0; c < children.count (); c++)
                r.join (children.getAt (c)->getSize ());
        }
        where = kAfter;
    }
    // References let one piece of code move whichever edge lies along the stacking axis.
    int32& start = vertical ? r.top : r.left;
    int32& end = vertical ? r.bottom : r.right;
    if (where == kAfter)
    {
        // The line is centred on the end edge: with a thickness of 4 and a bottom at 60 it spans
        // 58 to 62.
        end = end + thickness / 2;
        start = end - thickness;
    }
    else if (where == kBefore)
    {
        // Before an item the line starts 2 pixels above the start edge, but never below 0. A top
        // at 40 with a thickness of 4 gives 38 to 42.
        start = std::max (start - 2, 0);
        end = start + thickness;
    }
    // Onto keeps the whole item rectangle and only switches to the fainter highlight.
    marker->setOpacity (where == kOnto ? kHighlightOpacity : kLineOpacity);
    if (!sprite)
        return;
    sprite->resize (r);
    sprite->show (1);
}

bool ListItemInsertDragHandler::afterDrop (const DragEvent& event)
{
    DragHandler::afterDrop (event);
    int32 reportedIndex = -1;
    int32 reportedPosition = kOnto;
    AutoPtr<ItemList> list;
    list.share (getItemList ());
    // The list is retained until the end, since inserting or moving items may release other
    // references to it.
    if (!active || !list || !event.session || !getInsertPosition (reportedIndex, reportedPosition))
        return false;
    int32 afterIndex = reportedIndex;
    // Before index k means after k - 1, so a drop before the first item gives -1. After with no
    // item means after the last one.
    if (reportedPosition == kBefore)
        afterIndex = reportedIndex - 1;
    else if (reportedIndex == -1 && reportedPosition == kAfter)
        afterIndex = list->countItems () - 1;
    ListItem* after = list->at (afterIndex);

    auto items = makeAuto<UnknownList> ();
    for (int32 i = 0; i < event.session->countItems (); i++)
        if (IUnknown* item = event.session->getItem (i))
            static_cast<void> (items->add (item, true));

    // The effect last set in the session picks the call. Insertion reports whether the list
    // accepted the items, and a reorder always counts as done.
    switch (event.session->getResult ())
    {
    case kDropEffectInsertBefore: return list->insertItems (static_cast<IUnknownList*> (items.get ()), after, false);
    case kDropEffectInsertAfter: return list->insertItems (static_cast<IUnknownList*> (items.get ()), after, true);
    case kDropEffectReorder:
        list->moveItems (items, after ? after->asUnknown () : nullptr);
        return true;
    default: return false;
    }
}

} // namespace Tyx
