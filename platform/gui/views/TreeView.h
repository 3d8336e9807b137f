#pragma once

#include "trees/ItemTree.h"
#include "tyx/core/objects/IObject.h"
#include "tyx/gui/ITreeView.h"
#include "views/View.h"

#include <vector>

namespace Tyx::Gui {

class ColumnHeaderList;

/// The headless tree view: the rows of an item tree (ITreeView says which), with one selected focus item.
/// It tells its model what the list view tells its own, calls onItemFocused when an item is selected, and
/// rebuilds the tree's root when the model signals "newRootItem".
class TreeView : public View,
                 public IItemView,
                 public IItemViewRecorder,
                 public IItemViewOptions,
                 public ITreeView,
                 public IObserver,
                 private ItemTree::Listener
{
public:
    TreeView ();
    ~TreeView () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return View::retain (); }
    uint32 release () override { return View::release (); }

    // IView: drags go to the item model first
    bool handleEvent (GUIEvent& event) override;

    // IItemView
    void setItemModel (IUnknown* model) override;
    IUnknown* getItemModel () override { return model; }
    bool selectItem (const ItemIndex& item, bool state) override;
    void invalidateItem (const ItemIndex& item) override;
    bool removeItem (const ItemIndex& item) override;
    bool findItem (ItemIndex& item, const Point& where) override;
    bool getFocusItem (ItemIndex& item) override;
    IItemIterator* newSelectedItems () override;
    float getZoomFactor () override { return zoomFactor; }
    IDragHandler* createDragHandler (int32 mode, IUnknown* verifier) override;

    // IItemViewRecorder
    int32 countInvalidatedItems () override { return static_cast<int32> (invalidated.size ()); }
    bool getInvalidatedItem (int32 index, ItemIndex& item) override;
    void clearInvalidatedItems () override { invalidated.clear (); }
    IColumnHeaderList* getColumnList () override;
    void setFocusItem (const ItemIndex& item) override;
    void setZoomFactor (float factor) override { zoomFactor = factor; }
    int32 getLastDragMode () override { return lastDragMode; }
    bool clickItemDetail (const ItemIndex& item, int32 column, const ItemClickInfo& click) override;
    bool drawItemDetail (const ItemIndex& item, int32 column, IGraphics& graphics) override;
    void clickColumnHeader (const char* columnID, bool descending) override;

    // IItemViewOptions
    void setItemStyle (int64 style) override { itemStyle = style; }
    int64 getItemStyle () override { return itemStyle; }
    void setZoom (float factor) override { zoomFactor = factor; }

    // ITreeView
    void setItemTree (IItemTree* tree) override;
    IItemTree* getItemTree () override { return tree; }
    ITreeItem* getRootItem () override { return tree->getRoot (); }
    void setDelegate (IUnknown* object) override { delegate.share (object); }
    IUnknown* getDelegate () override { return delegate; }
    bool expandItem (const ItemIndex& item, bool state, int32 mode) override;
    bool reloadItem (const ItemIndex& item) override;
    bool extendSelection (const ItemIndex& item) override;
    int32 countRows () override;
    bool getRow (int32 index, ItemIndex& item) override;

    // IObserver
    void notify (ISubject* subject, IMessage& message) override;

    /// The tree's item an index names (kind 2, or kind 1 for the object's built item), or null.
    TreeItem* resolve (const ItemIndex& item);

protected:
    void sendViewEvent (int32 code, int64 value, const Rect& rect) override;

private:
    AutoPtr<IUnknown> model;
    AutoPtr<ItemTree> tree;
    AutoPtr<IUnknown> delegate;
    AutoPtr<ColumnHeaderList> columns;
    AutoPtr<TreeItem> focus;        ///< counts only while it is in the tree
    std::vector<ItemIndex> invalidated;
    float zoomFactor = 1.f;
    int32 lastDragMode = -1;
    int64 itemStyle = 0;

    // ItemTree::Listener
    void itemsChanged (ItemTree& changed) override;
    void itemRemoved (ItemTree& changed, TreeItem& item) override;

    std::vector<TreeItem*> rows ();
    bool isFocusInTree ();
    std::vector<TreeItem*> selectedItems ();     ///< in tree order
    bool clearSelection ();         ///< true when something was selected
    Rect getCellRect (const ItemIndex& item, int32 column);
    void observeModel (bool state);
};

} // namespace Tyx::Gui
