#pragma once

#include "app/models/ItemModel.h"
#include "core/containers/ObjectArray.h"
#include "tyx/gui/IPopupSelector.h"

namespace Tyx {

class Container;
class ListViewItem;
class ListViewSorter;

/// The ready item model of flat lists: rows of ListViewItem shown in columns. The columns "icon", "title" and
/// "check" are drawn here, any other column by the row from its attributes. It sorts by named sorters, toggles
/// check marks on clicks in the check column, and announces "itemChecked", "changed" and "sortColumnChanged".
class ListViewModel : public ItemModel
{
    TYX_DECLARE_CLASS (ListViewModel, ItemModel)

public:
    /// Kinds of columns, by their ids.
    enum ColumnType : int32
    {
        kIconColumn = 0,  ///< "icon"
        kTitleColumn = 1, ///< "title"
        kCheckColumn = 2, ///< "check"
        kDetailColumn = 3 ///< any other id: the row draws it
    };

    ListViewModel ();
    /// Copies of the rows and sorters; shares the columns object and the current sorter.
    ListViewModel (const ListViewModel& other);
    ~ListViewModel () override;

    void addItem (ListViewItem* row);                 ///< appends; the model takes the caller's reference
    void addItemSorted (ListViewItem* row);           ///< before the first row that compares greater
    bool removeItem (ListViewItem* row);              ///< takes it out; the caller gets the model's reference
    void removeAllItems ();                           ///< releases every row
    bool isEmpty () const { return rows.isEmpty (); } ///< no rows
    ListViewItem* rowAt (int32 index) const;          ///< null outside 0..count-1
    Iterator* newIterator () const;                   ///< a new iterator (count 1) over the rows

    ListViewItem* resolveItem (const ItemIndex& item) const;     ///< the row of a row number in range, else null
    bool indexOfItem (ItemIndex& item, ListViewItem* row) const; ///< its row number (-1 when absent)

    IColumnHeaderList* getColumns (); ///< made on the first call; null without a column list class
    int32 getColumnType (MutableCString& id, int32 column); ///< ColumnType; the id of the column

    void addSorter (ListViewSorter* sorter);                     ///< the model takes the caller's reference
    ListViewSorter* findSorter (const CString& id) const;        ///< the first of that id, or null
    ListViewSorter* getSorter () const { return currentSorter; } ///< the current sorter, or null
    /// Sorts by the sorter (or by the rows' titles without one), then signals "changed" and "sortColumnChanged".
    void setSorter (ListViewSorter* sorter);
    void resort (); ///< setSorter with the current sorter

    void setAllEnabled (bool state);                            ///< every row; changed rows are redrawn
    void checkAll (bool state, bool enabledOnly);               ///< "itemChecked" once when a mark changed
    void checkSingle (int32 row, bool state, bool enabledOnly); ///< that row gets the mark, the others lose it

    ListViewItem* getFocusRow () const;               ///< the view's focus row, or null
    void collectSelectedRows (Container& rows) const; ///< adds the rows the view has selected (not retained)
    void invalidate ();                               ///< the view redraws itself completely

    virtual void onSelectionChanged () {}              ///< the view's selection changed
    virtual void onViewAttached (bool /*attached*/) {} ///< the view was attached to (or removed from) a window
    /// Selects the sorter of that id in that direction; nothing when it is unknown or already in effect.
    virtual void sortByColumn (const CString& id, bool descending);

    // IItemModel
    using ItemModel::removeItem;
    int32 countItems () override { return rows.count (); }
    bool getItemTitle (String& title, const ItemIndex& item) override;
    IImage* getItemIcon (const ItemIndex& item) override;
    bool getItemDetail (Variant& value, const ItemIndex& item, int32 column) override;
    bool canSelectItem (const ItemIndex& item) override;
    bool getColumns (IColumnHeaderList& columns) override;
    bool getSortColumn (String& id, bool& descending) override;
    IUnknown* getItemObject (const ItemIndex& item) override;
    bool drawItemDetail (const ItemIndex& item, int32 column, const ItemDrawInfo& info) override;
    bool onItemDetailClicked (const ItemIndex& item, int32 column, const ItemClickInfo& click) override;

    // IObserver
    void notify (ISubject* subject, IMessage& message) override;

    Object* clone () const override;

protected:
    ObjectArray rows;                        ///< of ListViewItem, owned
    AutoPtr<IColumnHeaderList> columns;      ///< made on first use; shared by copies
    ObjectArray sorters;                     ///< of ListViewSorter, owned
    ListViewSorter* currentSorter = nullptr; ///< retained; shared by copies

    void invalidateRow (int32 row);
    void signalItemChecked (ListViewItem* row);
};

} // namespace Tyx
