#include "views/ListView.h"

#include "views/ItemDrops.h"
#include "tyx/app/models/IItemModel.h"
#include "tyx/base/Variant.h"
#include "tyx/core/objects/IObject.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IGraphicsHelper.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/ItemDrawInfo.h"
#include "tyx/gui/ThemeIds.h"
#include "tyx/strings/CString.h"
#include "loop/Message.h"
#include "views/ColumnHeaderList.h"
#include "views/ItemDragHandler.h"
#include "views/ItemIndexIterator.h"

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
    if (newModel == model.get ())
        return;
    AutoPtr<IUnknown> old = std::move (model);
    if (UnknownPtr<IItemModel> oldModel (old); oldModel)
        oldModel->detachView (this);
    selection.clear ();
    hasFocus = false;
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
    if (state && itemModel && !itemModel->canSelectItem (item))
        return false;
    auto found =
        std::find_if (selection.begin (), selection.end (), [&] (const ItemIndex& i) { return ItemIndexIterator::isSameItem (i, item); });
    const bool selected = found != selection.end ();
    if (state)
    {
        focus = item;
        hasFocus = true;
    }
    if (selected == state)
        return true;
    if (state)
        selection.push_back (item);
    else
        selection.erase (found);
    invalidateItem (item);
    tellModel ("selectionChanged");
    return true;
}

void ListView::invalidateItem (const ItemIndex& item)
{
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
    invalidate (Rect (0, 0, getSize ().getWidth (), getSize ().getHeight ()));
    return true;
}

bool ListView::handleEvent (GUIEvent& event)
{
    return routeItemDrag (*this, model, event) || View::handleEvent (event);
}

bool ListView::findItem (ItemIndex& item, const Point& where)
{
    UnknownPtr<IItemModel> itemModel (model);
    if (!itemModel || where.y < 0 || where.x < 0 || where.x >= getSize ().getWidth ())
        return false;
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
    lastDragMode = mode;
    UnknownPtr<IItemDragVerifier> itemVerifier (verifier);
    if (mode != 2 || !itemVerifier)
        return nullptr;
    return new ItemDragHandler (*this, *this, *itemVerifier);
}

bool ListView::getInvalidatedItem (int32 index, ItemIndex& item)
{
    if (index < 0 || index >= countInvalidatedItems ())
        return false;
    item = invalidated[static_cast<size_t> (index)];
    return true;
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
    UnknownPtr<IItemModel> itemModel (model);
    return itemModel && itemModel->onItemDetailClicked (item, column, click);
}

bool ListView::drawItemDetail (const ItemIndex& item, int32 column, IGraphics& graphics)
{
    UnknownPtr<IItemModel> itemModel (model);
    if (!itemModel)
        return false;
    ItemDrawInfo info;
    info.view = this;
    info.graphics = &graphics;
    info.rect = getCellRect (item, column);
    GetGraphicsHelper ()->getDefaultFont (info.style.font);
    Variant themeValue;
    UnknownPtr<ITheme> theme;
    if (getAttribute (themeValue, kAttrTheme))
        theme = themeValue.getObject ();
    info.style.textBrush = SolidBrush {0, theme ? theme->getColor (kColorText) : Color (0, 0, 0)};
    return itemModel->drawItemDetail (item, column, info);
}

void ListView::clickColumnHeader (const char* columnID, bool descending)
{
    const Variant arguments[] = {Variant (String (columnID), true), Variant (descending ? 1 : 0)};
    tellModel ("sortColumnChanged", arguments, 2);
}

void ListView::sendViewEvent (int32 code, int64 value, const Rect& rect)
{
    View::sendViewEvent (code, value, rect);
    if (code == kViewAttached)
        tellModel ("viewAttached");
    else if (code == kViewRemoved)
        tellModel ("viewRemoved");
}

void ListView::tellModel (const char* id, const Variant* arguments, int32 count)
{
    UnknownPtr<IObserver> observer (model);
    if (!observer)
        return;
    auto message = makeAuto<Message> (id, arguments, count);
    observer->notify (nullptr, *message);
}

Rect ListView::getCellRect (const ItemIndex& item, int32 column)
{
    const int32 width = getSize ().getWidth ();
    const int32 row =
        item.kind == 0 ? static_cast<int32> (std::clamp<int64> (item.value, 0, INT32_MAX / kRowHeight)) : 0;
    Rect cell (0, row * kRowHeight, width, (row + 1) * kRowHeight);
    if (column < 0 || columns->countColumns () == 0)
        return cell;
    int32 left = 0;
    for (int32 i = 0; i < column && i < columns->countColumns (); i++)
        left += columns->getColumnWidth (i);
    cell.left = left;
    cell.right = left + columns->getColumnWidth (column);
    return cell;
}

} // namespace Tyx::Gui
