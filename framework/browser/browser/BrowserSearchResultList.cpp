/*
 * Adapts the generic search result list to a browser: items are turned into nodes, and focus and
 * detail clicks on those nodes go to the browser as if they came from its own views. A kind 1 item
 * is read as an IUnknown pointer, and any other item is looked up as a list row. Items that are no
 * node, and notifications other than "itemDragDone", are left to the base list.
 */
#include "browser/browser/BrowserSearchResultList.h"

#include "tyx/core/objects/IMessage.h"
#include "tyx/gui/IItemView.h"

namespace Tyx {

BrowserNode* Browser::SearchResultList::nodeOf (const ItemIndex& item) const
{
    // Kind 1 items carry the object's IUnknown pointer directly in their value.
    if (item.kind == 1)
        return Tyx::unknownCast<BrowserNode> (reinterpret_cast<IUnknown*> (item.value));
    ListViewItem* row = resolveItem (item);
    return row ? Tyx::unknownCast<BrowserNode> (row->asUnknown ()) : nullptr;
}

bool Browser::SearchResultList::onItemFocused (const ItemIndex& item)
{
    BrowserNode* node = nodeOf (item);
    // Focus on an item that is no node is declined, and the base list is not asked.
    if (!node || !browser)
        return false;
    browser->onNodeFocused (node);
    return true;
}

bool Browser::SearchResultList::onItemDetailClicked (const ItemIndex& item, int32 column, const ItemClickInfo& info)
{
    BrowserNode* node = nodeOf (item);
    // Items that are no node keep the base list's click behaviour.
    if (!node || !browser)
        return Tyx::SearchResultList::onItemDetailClicked (item, column, info);
    MutableCString id;
    // With no column description, or no identifier for the column, the browser gets an empty
    // identifier.
    if (IColumnHeaderList* list = getColumns ())
        if (const char* text = list->getColumnID (column))
            id = MutableCString (text);
    return browser->onNodeDetailClicked (node, id, info);
}

void Browser::SearchResultList::notify (ISubject* subject, IMessage& message)
{
    // Only the drag-done message is redirected to the browser; the base list handles every other
    // message.
    if (browser && message.getID () == CString ("itemDragDone"))
    {
        browser->notify (subject, message);
        return;
    }
    Tyx::SearchResultList::notify (subject, message);
}

} // namespace Tyx
