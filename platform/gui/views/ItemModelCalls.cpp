/*
 * Carries an item view's requests to its item model. Notifications go as messages to the model's
 * observer interface, while clicks and cell drawing go to its item interface. Column cells are
 * laid out from the column list. A model lacking the needed interface is skipped, and the call
 * returns false or nothing.
 */
#include "views/ItemModelCalls.h"

#include "tyx/app/models/IItemDragVerifier.h"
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
#include "views/View.h"

namespace Tyx::Gui {

void tellItemModel (IUnknown* model, const char* id, const Variant* arguments, int32 count)
{
    UnknownPtr<IObserver> observer (model);
    if (!observer)
        return;
    auto message = makeAuto<Message> (id, arguments, count);
    // The observer is told with a null sender, so models cannot tell which view sent the message.
    observer->notify (nullptr, *message);
}

// View codes other than attached and removed send nothing.
void tellItemModelViewEvent (IUnknown* model, int32 code)
{
    if (code == kViewAttached)
        tellItemModel (model, "viewAttached");
    else if (code == kViewRemoved)
        tellItemModel (model, "viewRemoved");
}

void tellItemModelSortColumn (IUnknown* model, const char* columnID, bool descending)
{
    // The arguments are the column id as a string and the direction as 1 for descending or 0 for
    // ascending.
    const Variant arguments[] = {Variant (String (columnID), true), Variant (descending ? 1 : 0)};
    tellItemModel (model, "sortColumnChanged", arguments, 2);
}

bool clickItemModelDetail (IUnknown* model, const ItemIndex& item, int32 column, const ItemClickInfo& click)
{
    UnknownPtr<IItemModel> itemModel (model);
    return itemModel && itemModel->onItemDetailClicked (item, column, click);
}

bool drawItemModelDetail (View& view, IUnknown* model, const ItemIndex& item, int32 column, const Rect& cell,
                          IGraphics& graphics)
{
    UnknownPtr<IItemModel> itemModel (model);
    if (!itemModel)
        return false;
    ItemDrawInfo info;
    info.view = &view;
    info.graphics = &graphics;
    info.rect = cell;
    GetGraphicsHelper ()->getDefaultFont (info.style.font);
    Variant themeValue;
    UnknownPtr<ITheme> theme;
    if (view.getAttribute (themeValue, kAttrTheme))
        theme = themeValue.getObject ();
    // The text falls back to black when the view has no theme attribute or its value is not an
    // ITheme.
    info.style.textBrush = SolidBrush {0, theme ? theme->getColor (kColorText) : Color (0, 0, 0)};
    return itemModel->drawItemDetail (item, column, info);
}

Rect getColumnCell (Rect row, ColumnHeaderList& columns, int32 column)
{
    // A negative column, or a list with no columns, gives the whole row unchanged.
    if (column < 0 || columns.countColumns () == 0)
        return row;
    int32 left = 0;
    // The left edge is the sum of the earlier widths, counted from 0 and not from the row's own
    // left. For widths 100 and 50, column 2 gets left 150, and right adds column 2's width. A
    // column past the end stops the sum at the last column and gets width 0.
    for (int32 i = 0; i < column && i < columns.countColumns (); i++)
        left += columns.getColumnWidth (i);
    row.left = left;
    row.right = left + columns.getColumnWidth (column);
    return row;
}

bool getRecordedItem (const std::vector<ItemIndex>& recorded, int32 index, ItemIndex& item)
{
    // An index outside the recorded items leaves item unchanged and gives false.
    if (index < 0 || static_cast<size_t> (index) >= recorded.size ())
        return false;
    item = recorded[static_cast<size_t> (index)];
    return true;
}

IDragHandler* newItemDragHandler (View& view, IItemView& itemView, int32 mode, IUnknown* verifier)
{
    UnknownPtr<IItemDragVerifier> itemVerifier (verifier);
    // Only mode 2 with a verifier that answers IItemDragVerifier gets a handler; every other call
    // gives null.
    if (mode != 2 || !itemVerifier)
        return nullptr;
    return new ItemDragHandler (view, itemView, *itemVerifier);
}

} // namespace Tyx::Gui
