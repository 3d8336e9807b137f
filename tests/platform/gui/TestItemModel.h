#pragma once

// An item model for the GUI module's item views: a tree of named nodes, with a record of what the views asked
// and told. Made on the framework's Object, so that it is a subject the views can observe.

#include "core/objects/Message.h"
#include "core/objects/Object.h"
#include "tyx/app/models/IItemModel.h"
#include "tyx/core/containers/IUnknownList.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/ITreeItem.h"
#include "tyx/strings/String.h"

#include <map>
#include <string>
#include <vector>

namespace Tyx::Testing {

/// A named node of the test tree; its sub nodes are kept in order.
class TestNode : public Object
{
public:
    explicit TestNode (std::string name) : name (std::move (name)) {}

    std::string name;                           ///< UTF-8
    std::vector<AutoPtr<TestNode>> subNodes;

    TestNode* add (const std::string& subName)  ///< a new sub node (borrowed)
    {
        subNodes.push_back (makeAuto<TestNode> (subName));
        return subNodes.back ();
    }
};

/// The tree model: the root node, sub nodes in order, names as the item names.
class TestItemModel : public Object, public IItemModel
{
public:
    AutoPtr<TestNode> root = makeAuto<TestNode> ("root");
    std::vector<std::string> subItemRequests;   ///< the names of the nodes asked for their sub items
    std::vector<std::string> focused;           ///< the names of the items onItemFocused was called with
    std::vector<std::string> told;              ///< the messages the view told the model
    IItemView* attached = nullptr;

    ~TestItemModel () override { detachSignals (); }

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IItemModel> (this, iid, object))
            return kResultOk;
        return Object::queryInterface (iid, object);
    }
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    /// The node behind an item: a row of the root's nodes (kind 0), an object item (kind 1) or a tree item (kind
    /// 2) showing a node.
    TestNode* nodeOf (const ItemIndex& item)
    {
        auto* object = reinterpret_cast<IUnknown*> (static_cast<intptr_t> (item.value));
        if (item.kind == 0)
            return item.value >= 0 && item.value < countItems () ? root->subNodes[static_cast<size_t> (item.value)].get ()
                                                                 : nullptr;
        if (item.kind == 2)
        {
            UnknownPtr<ITreeItem> treeItem (object);
            object = treeItem ? treeItem->getObject () : nullptr;
        }
        else if (item.kind != 1)
            return nullptr;
        return find (root, object);
    }

    /// Replaces the root and tells the views ("newRootItem").
    void replaceRoot (AutoPtr<TestNode> node)
    {
        root = std::move (node);
        Message message ("newRootItem");
        signal (message);
    }

    void notify (ISubject*, IMessage& message) override { told.push_back (message.getID ().str ()); }

    // IItemModel
    void attachView (IItemView* view) override { attached = view; }
    void detachView (IItemView* view) override
    {
        if (view == attached)
            attached = nullptr;
    }
    int32 countItems () override { return static_cast<int32> (root->subNodes.size ()); }    ///< a list: the root's nodes
    bool getRootItem (ItemIndex& item) override
    {
        item = ItemIndex {1, static_cast<int64> (reinterpret_cast<intptr_t> (root->asUnknown ()))};
        return true;
    }
    bool isFolderItem (const ItemIndex& item) override { return nodeOf (item) != nullptr; }
    bool hasSubItems (const ItemIndex& item) override
    {
        TestNode* node = nodeOf (item);
        return node && !node->subNodes.empty ();
    }
    bool canExpandItem (const ItemIndex& item) override { return hasSubItems (item); }
    bool getSubItems (IUnknownList& items, const ItemIndex& item) override
    {
        TestNode* node = nodeOf (item);
        if (!node)
            return false;
        subItemRequests.push_back (node->name);
        for (auto& sub : node->subNodes)
            items.add (sub->asUnknown (), true);
        return true;
    }
    int32 getItemAux (const ItemIndex&) override { return 0; }
    bool getItemTitle (String& title, const ItemIndex& item) override { return getItemName (title, item); }
    bool getItemName (String& text, const ItemIndex& item) override
    {
        TestNode* node = nodeOf (item);
        if (!node)
            return false;
        text = String ();
        text.appendCString (Encoding::kUTF8, node->name.c_str ());
        return true;
    }
    IImage* getItemIcon (const ItemIndex&) override { return nullptr; }
    bool getItemDetail (Variant&, const ItemIndex&, int32) override { return false; }
    bool canSelectItem (const ItemIndex&) override { return true; }
    bool onItemFocused (const ItemIndex& item) override
    {
        TestNode* node = nodeOf (item);
        focused.push_back (node ? node->name : "?");
        return true;
    }
    bool openItem (const ItemIndex&) override { return false; }
    bool canRemoveItem (const ItemIndex&) override { return false; }
    bool removeItem (const ItemIndex&) override { return false; }
    bool canInsertData (const ItemIndex&, IUnknown*) override { return false; }
    bool insertData (const ItemIndex&, IUnknown*) override { return false; }
    bool onItemDetailClicked (const ItemIndex&, int32, const ItemClickInfo&) override { return false; }
    bool drawItemDetail (const ItemIndex&, int32, const ItemDrawInfo&) override { return false; }
    bool drawItemIcon (const ItemIndex&, const ItemDrawInfo&) override { return false; }
    bool getColumns (IColumnHeaderList&) override { return false; }
    bool getSortColumn (String&, bool&) override { return false; }
    IUnknown* getItemObject (const ItemIndex&) override { return nullptr; }
    bool appendItemMenu (IMenu&, const ItemIndex&, IUnknownList*) override { return false; }
    bool interpretItemCommand (const CommandMsg&, const ItemIndex&, IUnknownList*) override { return false; }

private:
    static TestNode* find (TestNode* node, IUnknown* object)
    {
        if (node->asUnknown () == object)
            return node;
        for (auto& sub : node->subNodes)
            if (TestNode* found = find (sub, object))
                return found;
        return nullptr;
    }
};

} // namespace Tyx::Testing
