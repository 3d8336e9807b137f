#pragma once

#include "tyx/gui/IItemView.h"

namespace Tyx {

class IItemTree;
class ITreeItem;

/// The tree face of a tree view (kTreeViewClass), next to its IItemView and IItemViewRecorder.
///
/// The view shows an item tree; its item model (IItemView::setItemModel) is handed to the tree when the tree has
/// none. Like the list view it tells the model "viewAttached", "viewRemoved" and "selectionChanged" (as
/// IObserver::notify); it observes the model and rebuilds its tree's root on "newRootItem". Selecting an item
/// (ItemIndex of kind 2, or kind 1 for the object's built item) makes it the only selected item and the focus
/// item, and calls the model's onItemFocused with the item (kind 2); a null object item (kind 1, value 0) clears
/// the selection and the focus. Rows are the root item and the sub items of expanded items, in tree order,
/// IItemViewRecorder::kRowHeight high each.
class ITreeView : public IUnknown
{
public:
    virtual void setItemTree (IItemTree* tree) = 0;     ///< retained; null: an empty tree of the view's own
    virtual IItemTree* getItemTree () = 0;              ///< borrowed
    virtual ITreeItem* getRootItem () = 0;              ///< of its tree (borrowed), or null
    virtual void setDelegate (IUnknown* delegate) = 0;  ///< kept (retained) for the program's use; null clears
    virtual IUnknown* getDelegate () = 0;               ///< borrowed
    /// The ITreeItem::expand of an item (kind 2, or kind 1 for the object's built item); false when it has none.
    virtual bool expandItem (const ItemIndex& item, bool state, int32 mode) = 0;
    /// The ITreeItem::reload of an item; false when it has none.
    virtual bool reloadItem (const ItemIndex& item) = 0;
    /// Adds an item to the selection without clearing it (the user's command-click); no focus change.
    virtual bool extendSelection (const ItemIndex& item) = 0;
    /// The rows shown now (ItemIndex of kind 2), top first.
    virtual int32 countRows () = 0;
    virtual bool getRow (int32 index, ItemIndex& item) = 0; ///< false outside 0..count-1

    static constexpr UIDBytes iid = uidFromText ("{6e1c9a47-d358-4b20-8f6d-29a4c7e0b531}");
};

} // namespace Tyx
