#pragma once

#include "trees/TreeItem.h"
#include "tyx/gui/IItemTree.h"

#include <functional>
#include <vector>

namespace Tyx::Gui {

/// The items of a tree view (IItemTree), made by class or by a tree view for itself.
class ItemTree : public Unknown, public IItemTree
{
public:
    ~ItemTree () override;

    /// Something about the items changed that a tree view shows (an item taken out, the root replaced).
    class Listener
    {
    public:
        virtual void itemsChanged (ItemTree& tree) = 0;
        virtual void itemRemoved (ItemTree& tree, TreeItem& item) = 0;     ///< its subtree is out as well

    protected:
        ~Listener () = default;
    };

    void addListener (Listener* listener);      ///< not retained; a listener takes itself out before it goes
    void removeListener (Listener* listener);
    void notifyRemoved (TreeItem& item);
    void notifyChanged ();

    /// The root item, made when needed (borrowed), or null.
    TreeItem* getRoot ();
    /// The built item whose ITreeItem pointer is the value, or null (a kind 2 ItemIndex is checked against it).
    TreeItem* findByPointer (int64 value);
    /// Asks the model for its root again (the model signalled "newRootItem"); a set root object is dropped.
    void rebuildFromModel ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IItemTree
    void setItemModel (IUnknown* model) override;
    IUnknown* getItemModel () override { return model; }
    void setRootObject (IUnknown* object) override;
    ITreeItem* getRootItem () override { return getRoot (); }
    IExpandState* createExpandState () override;

private:
    AutoPtr<IUnknown> model;
    AutoPtr<IUnknown> rootObject;
    AutoPtr<TreeItem> root;
    bool rootAsked = false;         ///< the model was asked for its root (it may have none)
    std::vector<Listener*> listeners;

    void replaceRoot (IUnknown* object);
    void tellListeners (const std::function<void (Listener&)>& tell);
};

} // namespace Tyx::Gui
