/*
 * Implements the flat list model: owning arrays of rows and of sorters, an optional column header
 * list and a retained current sorter. Item indexes of kind 0 carry the row number, and resolveItem
 * checks them before any per-row answer. Columns are classified by id, so icon, title and check
 * cells are drawn here and all other cells are delegated to the row. Sorting always goes through
 * setSorter, which reorders the rows and then signals; check-mark edits redraw the rows they
 * change through the attached view and signal "itemChecked".
 */
#include "app/models/ListViewModel.h"

#include "app/controls/CreateInstance.h"
#include "app/models/ItemModelPainter.h"
#include "app/models/ListViewItem.h"
#include "app/models/ListViewSorter.h"
#include "core/objects/Message.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ItemDrawInfo.h"
#include "tyx/gui/ViewClasses.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (ListViewModel, ItemModel);

namespace {

// Rows are addressed by item indexes of kind 0 whose value is the row number.
ItemIndex rowIndex (int32 row)
{
    return ItemIndex {0, row};
}

} // namespace

ListViewModel::ListViewModel ()
{
    rows.setOwnsObjects (true);
    sorters.setOwnsObjects (true);
}

ListViewModel::ListViewModel (const ListViewModel& other) : ItemModel (other), columns (other.columns)
{
    // The current sorter is the other model's object, retained once more, so both models hold it.
    rows.copyFrom (other.rows);
    sorters.copyFrom (other.sorters);
    currentSorter = other.currentSorter;
    if (currentSorter)
        currentSorter->retain ();
}

ListViewModel::~ListViewModel ()
{
    if (currentSorter)
        currentSorter->release ();
    detachSignals ();
}

void ListViewModel::addItem (ListViewItem* row)
{
    // When the array refuses the row, the reference the caller handed over is dropped; a null row
    // is ignored.
    if (row && !rows.add (row))
        row->release ();
}

void ListViewModel::addItemSorted (ListViewItem* row)
{
    if (row && !rows.addSorted (row))
        row->release ();
}

bool ListViewModel::removeItem (ListViewItem* row)
{
    return rows.remove (row);
}

void ListViewModel::removeAllItems ()
{
    rows.removeAll ();
}

ListViewItem* ListViewModel::rowAt (int32 index) const
{
    return static_cast<ListViewItem*> (rows.at (index));
}

Iterator* ListViewModel::newIterator () const
{
    return rows.newIterator ();
}

ListViewItem* ListViewModel::resolveItem (const ItemIndex& item) const
{
    // Any other kind, or a row number outside 0..count-1, yields null, and every per-item query
    // depends on this check.
    if (item.kind != 0 || item.value < 0 || item.value >= rows.count ())
        return nullptr;
    return rowAt (static_cast<int32> (item.value));
}

bool ListViewModel::indexOfItem (ItemIndex& item, ListViewItem* row) const
{
    // indexOf gives -1 for a row that is not in the model, which becomes false here.
    item = rowIndex (rows.indexOf (row));
    return item.value >= 0;
}

IColumnHeaderList* ListViewModel::getColumns ()
{
    // If creation fails, null is returned and the next call tries again.
    if (!columns)
        columns = createInstance<IColumnHeaderList> (kColumnHeaderListClass);
    return columns;
}

int32 ListViewModel::getColumnType (MutableCString& id, int32 column)
{
    // Without a column list, column 0 is the title and every other column is a detail column with
    // an empty id.
    if (!columns)
    {
        id = MutableCString ();
        return column == 0 ? kTitleColumn : kDetailColumn;
    }
    id = MutableCString (columns->getColumnID (column));
    if (id == "icon")
        return kIconColumn;
    if (id == "title")
        return kTitleColumn;
    if (id == "check")
        return kCheckColumn;
    return kDetailColumn;
}

void ListViewModel::addSorter (ListViewSorter* sorter)
{
    if (sorter && !sorters.add (sorter))
        sorter->release ();
}

ListViewSorter* ListViewModel::findSorter (const CString& id) const
{
    // Linear search; when ids repeat, the sorter added first wins.
    for (int32 i = 0; i < sorters.count (); i++)
    {
        auto* sorter = static_cast<ListViewSorter*> (sorters.at (i));
        if (sorter->getID () == id)
            return sorter;
    }
    return nullptr;
}

void ListViewModel::setSorter (ListViewSorter* sorter)
{
    // Retained first: the sorter may be the current one, held by nothing else.
    if (sorter)
        sorter->retain ();
    if (currentSorter)
        currentSorter->release ();
    currentSorter = sorter;

    // Without a sorter the array's own sort orders the rows by their compare, which for
    // ListViewItem compares titles.
    if (currentSorter)
        currentSorter->sort (rows);
    else
        rows.sort ();
    // Both signals go out even when the order did not change.
    signalChanged ();
    Message sortColumnChanged (CString ("sortColumnChanged"));
    signal (sortColumnChanged);
}

void ListViewModel::resort ()
{
    // Re-applies the current order after rows changed; with no sorter this falls back to title
    // order.
    setSorter (currentSorter);
}

void ListViewModel::sortByColumn (const CString& id, bool descending)
{
    ListViewSorter* sorter = findSorter (id);
    // An unknown id is ignored, as is the order already in effect; the same sorter in the other
    // direction does re-sort, e.g. current "name" ascending and a request for ("name", true).
    if (!sorter || (sorter == currentSorter && sorter->isDescending () == descending))
        return;
    // The direction is stored on the sorter before sorting because ListViewSorter::sort reads it.
    sorter->setDescending (descending);
    setSorter (sorter);
}

void ListViewModel::setAllEnabled (bool state)
{
    // Only rows whose flag changes are redrawn, and no signal is sent.
    for (int32 i = 0; i < rows.count (); i++)
        if (ListViewItem* row = rowAt (i); row->isEnabled () != state)
        {
            row->setEnabled (state);
            invalidateRow (i);
        }
}

void ListViewModel::checkAll (bool state, bool enabledOnly)
{
    bool changed = false;
    for (int32 i = 0; i < rows.count (); i++)
    {
        ListViewItem* row = rowAt (i);
        // With enabledOnly set, disabled rows keep their mark; rows already in the target state
        // are skipped.
        if ((enabledOnly && !row->isEnabled ()) || row->isChecked () == state)
            continue;
        row->setChecked (state);
        invalidateRow (i);
        changed = true;
    }
    // One argument-less "itemChecked" stands for a change to any number of rows.
    if (changed)
        signalItemChecked (nullptr);
}

void ListViewModel::checkSingle (int32 rowNumber, bool state, bool enabledOnly)
{
    bool changed = false;
    for (int32 i = 0; i < rows.count (); i++)
    {
        ListViewItem* row = rowAt (i);
        if (enabledOnly && !row->isEnabled ())
            continue;
        // Only rowNumber can end up marked, and only when state is true. Example: rows 0..2 all
        // marked, rowNumber 1, state true: rows 0 and 2 lose their mark and row 1 keeps it. With
        // state false, or a rowNumber out of range, every row considered is cleared.
        const bool mark = i == rowNumber && state;
        if (row->isChecked () == mark)
            continue;
        row->setChecked (mark);
        invalidateRow (i);
        changed = true;
    }
    if (changed)
        signalItemChecked (nullptr);
}

ListViewItem* ListViewModel::getFocusRow () const
{
    ItemIndex item;
    // No view, no focus item, or a focus index that resolves to no row gives null.
    if (!itemView || !itemView->getFocusItem (item))
        return nullptr;
    return resolveItem (item);
}

void ListViewModel::collectSelectedRows (Container& selected) const
{
    if (!itemView)
        return;
    // adopt takes over the reference of the new iterator so the AutoPtr releases it; selected
    // indexes that resolve to no row are skipped.
    AutoPtr<IItemIterator> iterator = adopt (itemView->newSelectedItems ());
    ItemIndex item;
    while (iterator && iterator->next (item))
        if (ListViewItem* row = resolveItem (item))
            selected.add (row);
}

void ListViewModel::invalidate ()
{
    // The item view is reached through its IView interface, and the whole area is invalidated in
    // the view's own coordinates, starting at 0,0.
    if (UnknownPtr<IView> view (itemView); view)
    {
        const Rect size = view->getSize ();
        view->invalidate (Rect (0, 0, size.getWidth (), size.getHeight ()));
    }
}

bool ListViewModel::getItemTitle (String& title, const ItemIndex& item)
{
    ListViewItem* row = resolveItem (item);
    if (!row)
        return false;
    title = row->getTitle ();
    return true;
}

IImage* ListViewModel::getItemIcon (const ItemIndex& item)
{
    ListViewItem* row = resolveItem (item);
    return row ? row->getIcon () : nullptr;
}

bool ListViewModel::getItemDetail (Variant& value, const ItemIndex& item, int32 column)
{
    ListViewItem* row = resolveItem (item);
    if (!row)
        return false;
    MutableCString id;
    // Only the column's id reaches the row; ListViewItem::getColumnDetail answers false unless a
    // subclass overrides it.
    getColumnType (id, column);
    return row->getColumnDetail (value, id);
}

bool ListViewModel::canSelectItem (const ItemIndex& item)
{
    ListViewItem* row = resolveItem (item);
    return row && row->isEnabled ();
}

bool ListViewModel::getColumns (IColumnHeaderList& viewColumns)
{
    if (!columns)
        return false;
    // The model's columns are copied into the view's list; without a column list the view keeps
    // its own.
    viewColumns.copyFrom (*columns);
    return true;
}

bool ListViewModel::getSortColumn (String& id, bool& descending)
{
    if (!currentSorter)
        return false;
    currentSorter->getID ().toString (id);
    descending = currentSorter->isDescending ();
    return true;
}

IUnknown* ListViewModel::getItemObject (const ItemIndex& item)
{
    ListViewItem* row = resolveItem (item);
    // The row returns itself retained, so the caller owns one reference.
    return row ? row->getItemObject () : nullptr;
}

bool ListViewModel::drawItemDetail (const ItemIndex& item, int32 column, const ItemDrawInfo& info)
{
    ListViewItem* row = resolveItem (item);
    if (!row)
        return false;
    MutableCString id;
    // Icon, title and check cells are drawn here; any other column goes to the row with its id,
    // and true is answered even when the row draws nothing.
    switch (getColumnType (id, column))
    {
    case kIconColumn:
        ItemModelPainter::drawIcon (info, row->getIcon (), row->isEnabled ());
        break;
    case kTitleColumn:
        ItemModelPainter::drawTruncatedText (info, row->getTitle (), row->isEnabled ());
        break;
    case kCheckColumn:
        ItemModelPainter::drawCheckBox (info, row->isChecked (), row->isEnabled ());
        break;
    default:
        row->drawDetail (info, id);
        break;
    }
    return true;
}

bool ListViewModel::onItemDetailClicked (const ItemIndex& item, int32 column, const ItemClickInfo& click)
{
    ListViewItem* row = resolveItem (item);
    MutableCString id;
    // Only clicks on enabled rows in the check column are handled; all others are left to the
    // view.
    if (!row || !row->isEnabled () || getColumnType (id, column) != kCheckColumn)
        return false;
    const int32 rowNumber = static_cast<int32> (item.value);
    const bool mouse = click.kind == ItemClickInfo::kMouseClick;
    // Option-click sets every enabled row to the opposite of the clicked row's mark. Command-click
    // makes the clicked row the only marked one, or clears all enabled rows when it was already
    // marked, and selects it. Any other click, keyboard clicks included, toggles just that row.
    if (mouse && (click.keys & kOption))
        checkAll (!row->isChecked (), true);
    else if (mouse && (click.keys & kCommand))
    {
        checkSingle (rowNumber, !row->isChecked (), true);
        if (itemView)
            itemView->selectItem (item, true);
    }
    else
    {
        row->setChecked (!row->isChecked ());
        invalidateRow (rowNumber);
        // A single-row toggle signals with the row itself as the argument.
        signalItemChecked (row);
    }
    return true;
}

void ListViewModel::notify (ISubject* subject, IMessage& message)
{
    if (isMessage (message, "selectionChanged"))
        onSelectionChanged ();
    else if (isMessage (message, "sortColumnChanged"))
    {
        String id;
        message.getArg (0).toString (id);
        // The arguments are the column id and a descending flag taken as nonzero; e.g. ("size", 1)
        // selects the "size" sorter in descending order.
        sortByColumn (MutableCString (id, Encoding::kASCII), message.getArg (1).asDouble () != 0);
    }
    else if (isMessage (message, "viewAttached"))
        onViewAttached (true);
    else if (isMessage (message, "viewRemoved"))
        onViewAttached (false);
    else
        ItemModel::notify (subject, message);
}

Object* ListViewModel::clone () const
{
    return new ListViewModel (*this);
}

void ListViewModel::invalidateRow (int32 row)
{
    // Without an attached view, changed rows are not redrawn.
    if (itemView)
        itemView->invalidateItem (rowIndex (row));
}

void ListViewModel::signalItemChecked (ListViewItem* row)
{
    if (row)
    {
        // The row travels as the message argument; the argument-less form means that several marks
        // may have changed.
        Message message (CString ("itemChecked"), Variant (row->asUnknown ()));
        signal (message);
    }
    else
    {
        Message message (CString ("itemChecked"));
        signal (message);
    }
}

} // namespace Tyx
