#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IExpandState;
class IUnknownIterator;
class IUnknownList;

/// An item of an item tree (IItemTree): one object of the program's item model, addressed by the views as an
/// ItemIndex of kind 2 whose value is the item's ITreeItem pointer.
///
/// Sub items come from the model (IItemModel::getSubItems, names from getItemName) the first time an item is
/// expanded or a path is looked up through it with expand set; until then an item has no built sub items, and
/// lookups without expand see only what was built. Items are retained by their parent; a removed item, or one
/// whose tree went away, keeps its object but has no parent and belongs to no tree.
class ITreeItem : public IUnknown
{
public:
    /// Bits of getState.
    enum State : int32
    {
        kSelected = 0x1,    ///< in its tree view's selection
        kExpanded = 0x4     ///< shows its sub items
    };

    /// Where findItem looks.
    enum Search : int32
    {
        kSearchSubItems = 0,    ///< the item's own built sub items
        kSearchSubtree = 1      ///< the item's whole built subtree, the item itself included
    };

    /// What expand changes.
    enum ExpandMode : int32
    {
        kExpandItem = 0,        ///< the item alone
        kExpandAncestors = 1,   ///< the item and every ancestor
        kExpandSubtree = 2      ///< the item and every item below it (expanding builds them)
    };

    virtual IUnknown* getObject () = 0; ///< the object the item shows (borrowed), or null

    virtual ITreeItem* getParentItem () = 0;    ///< borrowed; null for a root or a removed item
    virtual int32 getState () = 0;              ///< State bits

    /// The item of an object (the same canonical IUnknown) with a Search flag; borrowed, or null. Makes nothing.
    virtual ITreeItem* findItem (IUnknown* object, int32 search) = 0;
    /// The item at a path below this one: the sub items' names (IItemModel::getItemName, UTF-8) joined by "/";
    /// empty components are skipped, so "" is the item itself and "A/B/" is "A/B". With expand, the items on the
    /// way are built and expanded (the item answered is not). With acceptAncestor, a path that leaves the built
    /// or listed items answers the deepest item found on the way (this one at least); without it, null.
    virtual ITreeItem* findItemByPath (const char* path, bool expand, bool acceptAncestor) = 0;

    /// Expands (state true) or collapses the items that the ExpandMode names; false for an unknown mode.
    virtual bool expand (bool state, int32 mode) = 0;

    /// A new expand state (count 1): the paths, relative to this item, of its expanded items (itself included,
    /// as ""), in tree order.
    virtual IExpandState* captureExpandState () = 0;
    /// Collapses this item's subtree, then expands the item at each path of the state that can be found
    /// (building items on the way); paths that lead nowhere are skipped. False for null.
    virtual bool applyExpandState (IExpandState* state) = 0;

    /// Drops the built sub items and, when the item is expanded, builds them again from the model.
    virtual void reload () = 0;
    /// Puts a sub item for the object at the index (-1 or past the end: at the end), building the sub items
    /// first; an object that already has a sub item keeps it. The sub item (borrowed), or null for null.
    virtual ITreeItem* insertSubItem (IUnknown* object, int32 index) = 0;
    /// Takes the item out of its parent (and out of its tree view's selection); false for a root.
    virtual bool remove () = 0;
    /// A new iterator (count 1) over the built sub items (their ITreeItem), in order.
    virtual IUnknownIterator* newSubItemIterator () = 0;
    /// Adds the selected items of the item's tree (ITreeItem, retained by the list), in tree order, when more
    /// than one is selected, and answers true; with one or none selected nothing is added and the answer is
    /// false (the focused item stands for itself).
    virtual bool getSelectedItems (IUnknownList& items) = 0;

    static constexpr UIDBytes iid = uidFromText ("{4d8c1e6a-2b7f-4a3e-9c51-7e0d2f6b8a19}");
};

} // namespace Tyx
