#pragma once

#include "tyx/gui/IItemView.h"
#include "tyx/gui/ITreeItem.h"
#include "tyx/base/Unknown.h"

#include <string>
#include <vector>

namespace Tyx {
class IItemModel;
}

namespace Tyx::Gui {

class ItemTree;

/// An item of the module's item tree (ITreeItem): its object, its state bits and the sub items built so far.
class TreeItem : public Unknown, public ITreeItem
{
public:
    TreeItem (ItemTree* tree, TreeItem* parent, IUnknown* object);  ///< retains the object
    ~TreeItem () override;

    /// The item's own index for views and models (kind 2).
    ItemIndex getIndex ();
    /// The module's item behind an interface, or null for someone else's.
    static TreeItem* cast (ITreeItem* item);

    ItemTree* getTree () const { return tree; }
    TreeItem* getParent () const { return parent; }
    const std::vector<AutoPtr<TreeItem>>& getSubItems () const { return subItems; }
    bool isExpanded () const { return (state & kExpanded) != 0; }
    bool isSelected () const { return (state & kSelected) != 0; }
    /// Whether the item shows the object: the same pointer or the same canonical IUnknown (given).
    bool shows (IUnknown* object, IUnknown* canonical) const { return object == this->object.get () || canonical == identity; }
    void setSelected (bool selected);

    /// The item and its built subtree, in tree order (the item first).
    void collect (std::vector<TreeItem*>& items);
    /// The item's name from the model (UTF-8); empty without a model.
    std::string getName ();
    /// The built item of the subtree whose ITreeItem pointer is the value, or null.
    TreeItem* findByPointer (int64 value);
    /// Builds the sub items from the model once.
    void buildSubItems ();
    /// The path lookup; expanding sets the expanded bit of the items passed through, building builds them.
    TreeItem* resolvePath (const char* path, bool build, bool expandOnTheWay, bool acceptAncestor);
    /// The tree goes: the item and its subtree belong to none from now on.
    void leaveTree ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ITreeItem
    IUnknown* getObject () override { return object; }
    ITreeItem* getParentItem () override { return parent; }
    int32 getState () override { return state; }
    ITreeItem* findItem (IUnknown* object, int32 search) override;
    ITreeItem* findItemByPath (const char* path, bool expand, bool acceptAncestor) override;
    bool expand (bool state, int32 mode) override;
    IExpandState* captureExpandState () override;
    bool applyExpandState (IExpandState* state) override;
    void reload () override;
    ITreeItem* insertSubItem (IUnknown* object, int32 index) override;
    bool remove () override;
    IUnknownIterator* newSubItemIterator () override;
    bool getSelectedItems (IUnknownList& items) override;

private:
    ItemTree* tree;                 ///< not retained: the tree tells its items when it goes
    TreeItem* parent;               ///< not retained: a parent holds its sub items
    AutoPtr<IUnknown> object;
    IUnknown* identity = nullptr;   ///< the object's canonical IUnknown (the object keeps it alive)
    int32 state = 0;
    bool built = false;
    std::vector<AutoPtr<TreeItem>> subItems;

    IItemModel* getModel ();        ///< borrowed from the tree, or null
    void setExpanded (bool expanded);
    void expandSubtree (bool expanded, int32 depth);
    void captureInto (IExpandState& state, const std::string& path);
    void dropSubItems ();
};

} // namespace Tyx::Gui
