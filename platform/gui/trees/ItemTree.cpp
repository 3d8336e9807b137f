/*
 * Owns the root TreeItem of a tree view and the item model behind it, and fans change notices out
 * to registered listeners. The root comes either from an object set directly or, lazily on
 * getRoot, from the model's root item. rootAsked records that the model was consulted so that it
 * is not asked twice. Replacing or dropping a root detaches the old subtree with leaveTree before
 * notifying.
 */
#include "trees/ItemTree.h"

#include "trees/ExpandState.h"
#include "tyx/app/models/IItemModel.h"

#include <algorithm>

namespace Tyx::Gui {

ItemTree::~ItemTree ()
{
    // Detaching clears every built item's tree pointer, so items still held elsewhere no longer
    // reach this tree.
    if (root)
        root->leaveTree ();
}

tresult ItemTree::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IItemTree> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void ItemTree::addListener (Listener* listener)
{
    if (listener && std::find (listeners.begin (), listeners.end (), listener) == listeners.end ())
        listeners.push_back (listener);
}

void ItemTree::removeListener (Listener* listener)
{
    listeners.erase (std::remove (listeners.begin (), listeners.end (), listener), listeners.end ());
}

void ItemTree::tellListeners (const std::function<void (Listener&)>& tell)
{
    // Keeps the tree alive while listeners run, since a listener may release it.
    const auto keep = retained (this);
    // A listener may take itself out (or another one) while it hears of it.
    for (Listener* listener : std::vector<Listener*> (listeners))
        if (std::find (listeners.begin (), listeners.end (), listener) != listeners.end ())
            tell (*listener);
}

void ItemTree::notifyRemoved (TreeItem& item)
{
    tellListeners ([&] (Listener& listener) { listener.itemRemoved (*this, item); });
}

void ItemTree::notifyChanged ()
{
    tellListeners ([this] (Listener& listener) { listener.itemsChanged (*this); });
}

void ItemTree::setItemModel (IUnknown* newModel)
{
    model.share (newModel);
    // With no root object set, the next getRoot asks the new model; a root already built stays
    // until it is rebuilt.
    if (!rootObject)
        rootAsked = false;      // the new model names the root when it is asked for
}

void ItemTree::replaceRoot (IUnknown* object)
{
    // Moved out first so that root is already null while the old subtree detaches.
    AutoPtr<TreeItem> old = std::move (root);
    if (old)
        old->leaveTree ();
    if (object)
        root = makeAuto<TreeItem> (this, nullptr, object);
    notifyChanged ();
}

void ItemTree::setRootObject (IUnknown* object)
{
    rootObject.share (object);
    // A null object clears rootAsked, so getRoot falls back to asking the model.
    rootAsked = object != nullptr;
    replaceRoot (object);
}

void ItemTree::rebuildFromModel ()
{
    rootObject = nullptr;
    rootAsked = false;
    AutoPtr<TreeItem> old = std::move (root);
    if (old)
        old->leaveTree ();
    // Built at once so that listeners told below see the new root.
    getRoot ();
    notifyChanged ();
}

TreeItem* ItemTree::getRoot ()
{
    if (root || rootAsked)
        return root;
    // Set before asking, so a model with no root, or a failing one, is not asked again on every
    // call.
    rootAsked = true;
    UnknownPtr<IItemModel> itemModel (model);
    ItemIndex item;
    // Only a kind 1 index with a non-zero value is taken; its value is read as an IUnknown
    // pointer.
    if (!itemModel || !itemModel->getRootItem (item) || item.kind != 1 || item.value == 0)
        return nullptr;
    root = makeAuto<TreeItem> (this, nullptr, reinterpret_cast<IUnknown*> (static_cast<intptr_t> (item.value)));
    return root;
}

TreeItem* ItemTree::findByPointer (int64 value)
{
    return root && value != 0 ? root->findByPointer (value) : nullptr;
}

IExpandState* ItemTree::createExpandState ()
{
    return new ExpandState;
}

} // namespace Tyx::Gui
