/*
 * Implements a list view whose rows are an item model's items. Row n is ItemIndex {0, n} and is
 * kRowHeight pixels high, so hit testing and cell rectangles are plain arithmetic. The view holds
 * the model, attaches itself to it and reads its columns when the model is set, and detaches when
 * the model changes or the view is destroyed. The selection is a vector of indices compared with
 * ItemIndexIterator::isSameItem. A change to it repaints the row, records the row as invalidated
 * and tells the model "selectionChanged". Clicks, drawing, sorting and view events go to the model
 * through the helpers in ItemModelCalls.
 */
#include "views/ListView.h"

#include "views/ItemDrops.h"
#include "tyx/app/models/IItemModel.h"
#include "views/ColumnHeaderList.h"
#include "views/ItemIndexIterator.h"
#include "views/ItemModelCalls.h"

#include <algorithm>

namespace Tyx::Gui {

ListView::ListView () : columns (makeAuto<ColumnHeaderList> ()) {}

ListView::~ListView ()
{
    // The model keeps a plain pointer to its view.
    setItemModel (nullptr);
}

tresult ListView::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IItemView> (this, iid, object) || answerInterface<IItemViewRecorder> (this, iid, object) ||
        answerInterface<IItemViewOptions> (this, iid, object))
        return kResultOk;
    return View::queryInterface (iid, object);
}

void ListView::setItemModel (IUnknown* newModel)
{
    // Setting the same model again returns early and keeps the selection, the focus and the
    // columns.
    if (newModel == model.get ())
        return;
    // The old model is moved out first, so `model` is already empty while the old one is detached.
    // The old model is released when `old` goes out of scope at the end of the function.
    AutoPtr<IUnknown> old = std::move (model);
    if (UnknownPtr<IItemModel> oldModel (old); oldModel)
        oldModel->detachView (this);
    selection.clear ();
    hasFocus = false;
    // The columns are rebuilt from scratch so that none from the old model remain. A model that is
    // not an IItemModel leaves the column list empty.
    columns = makeAuto<ColumnHeaderList> ();
    model.share (newModel);
    if (UnknownPtr<IItemModel> itemModel (model); itemModel)
    {
        itemModel->attachView (this);
        itemModel->getColumns (*columns);
    }
    invalidate (Rect (0, 0, getSize ().getWidth (), getSize ().getHeight ()));
}

bool ListView::selectItem (const ItemIndex& item, bool state)
{
    UnknownPtr<IItemModel> itemModel (model);
    // Only selecting asks the model. Deselecting is always allowed, and without an IItemModel
    // every item can be selected.
    if (state && itemModel && !itemModel->canSelectItem (item))
        return false;
    auto found =
        std::find_if (selection.begin (), selection.end (), [&] (const ItemIndex& i) { return ItemIndexIterator::isSameItem (i, item); });
    const bool selected = found != selection.end ();
    // Selecting moves the focus even when the item was already selected, so the focus is updated
    // before the early return below.
    if (state)
    {
        focus = item;
        hasFocus = true;
    }
    // When nothing changes, there is no repaint and no "selectionChanged".
    if (selected == state)
        return true;
    if (state)
        selection.push_back (item);
    else
        selection.erase (found);
    invalidateItem (item);
    tellItemModel (model, "selectionChanged");
    return true;
}

void ListView::invalidateItem (const ItemIndex& item)
{
    // The item is recorded before the repaint, so recorder clients can read it back through
    // getInvalidatedItem.
    invalidated.push_back (item);
    invalidate (getCellRect (item, -1));
}

bool ListView::removeItem (const ItemIndex& item)
{
    auto found =
        std::find_if (selection.begin (), selection.end (), [&] (const ItemIndex& i) { return ItemIndexIterator::isSameItem (i, item); });
    if (found != selection.end ())
        selection.erase (found);
    if (hasFocus && ItemIndexIterator::isSameItem (focus, item))
        hasFocus = false;
    // Rows may shift after a removal, so the whole view is repainted rather than one row.
    invalidate (Rect (0, 0, getSize ().getWidth (), getSize ().getHeight ()));
    return true;
}

bool ListView::handleEvent (GUIEvent& event)
{
    // routeItemDrag gets the event first, and the base View sees it only when routeItemDrag
    // returns false.
    return routeItemDrag (*this, model, event) || View::handleEvent (event);
}

bool ListView::findItem (ItemIndex& item, const Point& where)
{
    UnknownPtr<IItemModel> itemModel (model);
    // Points left of, above or right of the view miss. The width check uses the view's width, not
    // a column's.
    if (!itemModel || where.y < 0 || where.x < 0 || where.x >= getSize ().getWidth ())
        return false;
    // Integer division: a point at y = 3 * kRowHeight + 1 falls in row 3. Rows at or past
    // countItems miss.
    const int32 row = where.y / kRowHeight;
    if (row >= itemModel->countItems ())
        return false;
    item = ItemIndex {0, row};
    return true;
}

bool ListView::getFocusItem (ItemIndex& item)
{
    if (hasFocus)
        item = focus;
    return hasFocus;
}

IItemIterator* ListView::newSelectedItems ()
{
    return new ItemIndexIterator (selection);
}

IDragHandler* ListView::createDragHandler (int32 mode, IUnknown* verifier)
{
    // The mode is stored even when the returned handler is null, so getLastDragMode still reports
    // it.
    lastDragMode = mode;
    return newItemDragHandler (*this, *this, mode, verifier);
}

bool ListView::getInvalidatedItem (int32 index, ItemIndex& item)
{
    return getRecordedItem (invalidated, index, item);
}

IColumnHeaderList* ListView::getColumnList ()
{
    return columns;
}

void ListView::setFocusItem (const ItemIndex& item)
{
    focus = item;
    hasFocus = true;
}

bool ListView::clickItemDetail (const ItemIndex& item, int32 column, const ItemClickInfo& click)
{
    return clickItemModelDetail (model, item, column, click);
}

bool ListView::drawItemDetail (const ItemIndex& item, int32 column, IGraphics& graphics)
{
    return drawItemModelDetail (*this, model, item, column, getCellRect (item, column), graphics);
}

void ListView::clickColumnHeader (const char* columnID, bool descending)
{
    tellItemModelSortColumn (model, columnID, descending);
}

void ListView::sendViewEvent (int32 code, int64 value, const Rect& rect)
{
    View::sendViewEvent (code, value, rect);
    // The base view handles the event before the model hears of it.
    tellItemModelViewEvent (model, code);
}

Rect ListView::getCellRect (const ItemIndex& item, int32 column)
{
    const int32 width = getSize ().getWidth ();
    // Only kind 0 indices have a row; other kinds map to row 0. The value is clamped, so a
    // negative value gives row 0 and row * kRowHeight stays within int32.
    const int32 row =
        item.kind == 0 ? static_cast<int32> (std::clamp<int64> (item.value, 0, INT32_MAX / kRowHeight)) : 0;
    return getColumnCell (Rect (0, row * kRowHeight, width, (row + 1) * kRowHeight), *columns, column);
}

} // namespace Tyx::Gui
