/*
 * Each TreeItem mirrors one model object inside an ItemTree. Children are built lazily from the
 * model's getSubItems and are owned by their parent, while each child keeps a plain back pointer
 * to its parent. Items are found by their ITreeItem pointer, by object identity or by a path of
 * model names joined with '/'. Expansion and selection live in state bits, and expand state can be
 * captured as paths and applied again. Structural changes notify the owning tree, and leaveTree
 * clears the tree pointer of detached subtrees.
 */
#include "trees/TreeItem.h"

#include "trees/ExpandState.h"
#include "trees/ItemTree.h"
#include "trees/UnknownArray.h"
#include "tyx/app/models/IItemModel.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

#include <algorithm>
#include <cstdint>

namespace Tyx::Gui {

namespace {

/// How deep expanding a subtree goes: a model whose items contain themselves (a folder link to an ancestor)
/// would otherwise never end.
constexpr int32 kMaxExpandDepth = 64;

/// The components of a path, empty ones skipped.
std::vector<std::string> splitPath (const char* path)
{
    // E.g. "a//b/" gives "a" and "b"; null or empty gives no components.
    std::vector<std::string> components;
    std::string current;
    for (const char* c = path ? path : ""; *c; c++)
    {
        if (*c != '/')
        {
            current += *c;
            continue;
        }
        if (!current.empty ())
            components.push_back (std::move (current));
        current.clear ();
    }
    if (!current.empty ())
        components.push_back (std::move (current));
    return components;
}

} // namespace

TreeItem::TreeItem (ItemTree* tree, TreeItem* parent, IUnknown* object) : tree (tree), parent (parent)
{
    this->object.share (object);
    UnknownPtr<IUnknown> canonical (object);
    // The canonical IUnknown is kept as the item's identity, so findItem can compare objects
    // reached through different interfaces.
    identity = canonical.get ();
}

TreeItem::~TreeItem ()
{
    // Children may outlive their parent through other references; clearing their back pointer
    // keeps them from reaching it.
    for (auto& item : subItems)
        item->parent = nullptr;
}

tresult TreeItem::queryInterface (UIDRef iid, void** result)
{
    if (answerInterface<ITreeItem> (this, iid, result))
        return kResultOk;
    return Unknown::queryInterface (iid, result);
}

ItemIndex TreeItem::getIndex ()
{
    // Kind 2 carries this item's ITreeItem pointer as its value; findByPointer compares against
    // exactly this value.
    return ItemIndex {2, static_cast<int64> (reinterpret_cast<intptr_t> (static_cast<ITreeItem*> (this)))};
}

TreeItem* TreeItem::cast (ITreeItem* item)
{
    // Answers null for an ITreeItem that is not a TreeItem.
    return dynamic_cast<TreeItem*> (item);
}

IItemModel* TreeItem::getModel ()
{
    if (!tree)
        return nullptr;
    UnknownPtr<IItemModel> model (tree->getItemModel ());
    return model.get ();    // the tree holds the model
}

void TreeItem::setSelected (bool selected)
{
    state = selected ? (state | kSelected) : (state & ~kSelected);
}

void TreeItem::collect (std::vector<TreeItem*>& items)
{
    // Pre-order over built items only, so children never built are not visited.
    items.push_back (this);
    for (auto& item : subItems)
        item->collect (items);
}

std::string TreeItem::getName ()
{
    IItemModel* model = getModel ();
    if (!model)
        return {};
    String name;
    if (!model->getItemName (name, getIndex ()))
        return {};
    return MutableCString (name, Encoding::kUTF8).str ();
}

TreeItem* TreeItem::findByPointer (int64 value)
{
    if (getIndex ().value == value)
        return this;
    for (auto& item : subItems)
        if (TreeItem* found = item->findByPointer (value))
            return found;
    return nullptr;
}

void TreeItem::buildSubItems ()
{
    if (built)
        return;
    IItemModel* model = getModel ();
    if (!model)
        return;
    // Marked built before the model is asked, so a re-entrant call returns at once. Without a
    // model it stays unbuilt, so a later call tries again.
    built = true;
    auto objects = makeAuto<UnknownArray> ();
    const auto keep = retained (this);      // the model's answer may drop the last other reference
    model->getSubItems (*objects, getIndex ());
    for (const auto& subObject : objects->getItems ())
        subItems.push_back (makeAuto<TreeItem> (tree, this, subObject.get ()));
}

void TreeItem::dropSubItems ()
{
    // Moved out first so that the list is already empty while the children's back pointers are
    // cleared.
    std::vector<AutoPtr<TreeItem>> dropped = std::move (subItems);
    subItems.clear ();
    built = false;
    for (auto& item : dropped)
        item->parent = nullptr;
}

void TreeItem::leaveTree ()
{
    tree = nullptr;
    for (auto& item : subItems)
        item->leaveTree ();
}

ITreeItem* TreeItem::findItem (IUnknown* wanted, int32 search)
{
    // Only the two search modes are answered; any other value gives null.
    if (!wanted || (search != kSearchSubItems && search != kSearchSubtree))
        return nullptr;
    // The object is asked for its identity once; the items know their own.
    UnknownPtr<IUnknown> canonical (wanted);
    if (!canonical)
        return nullptr;
    if (search == kSearchSubItems)
    {
        for (auto& item : subItems)
            if (item->shows (wanted, canonical))
                return item;
        return nullptr;
    }
    // The subtree search covers built items, this one included, in pre-order, so the first match
    // is the shallowest along the leftmost branch.
    std::vector<TreeItem*> items;
    collect (items);
    for (TreeItem* item : items)
        if (item->shows (wanted, canonical))
            return item;
    return nullptr;
}

TreeItem* TreeItem::resolvePath (const char* path, bool build, bool expandOnTheWay, bool acceptAncestor)
{
    TreeItem* current = this;
    // With build set, each level's children are built before they are searched; the first child
    // whose model name equals the component is taken.
    for (const std::string& component : splitPath (path))
    {
        if (build)
            current->buildSubItems ();
        TreeItem* next = nullptr;
        for (auto& item : current->subItems)
            if (item->getName () == component)
            {
                next = item;
                break;
            }
        if (!next)
            return acceptAncestor ? current : nullptr;
        // Items passed through are expanded, but the final item is not.
        if (expandOnTheWay)
            current->setExpanded (true);
        current = next;
    }
    return current;
}

ITreeItem* TreeItem::findItemByPath (const char* path, bool expand, bool acceptAncestor)
{
    return resolvePath (path, expand, expand, acceptAncestor);
}

void TreeItem::setExpanded (bool expanded)
{
    if (expanded)
    {
        buildSubItems ();
        state |= kExpanded;
    }
    else
        state &= ~kExpanded;
}

void TreeItem::expandSubtree (bool expanded, int32 depth)
{
    setExpanded (expanded);
    // At depth 64 the item itself still changes, but its children are not visited.
    if (depth >= kMaxExpandDepth)
        return;
    // Walks a copy of the children, since expanding may change the list.
    for (auto& item : std::vector<AutoPtr<TreeItem>> (subItems))
        item->expandSubtree (expanded, depth + 1);
}

bool TreeItem::expand (bool expanded, int32 mode)
{
    switch (mode)
    {
    case kExpandItem:
        setExpanded (expanded);
        break;
    case kExpandAncestors:
        for (TreeItem* item = this; item; item = item->parent)
            item->setExpanded (expanded);
        break;
    case kExpandSubtree:
        expandSubtree (expanded, 0);
        break;
    default:
        return false;
    }
    // One notice after the whole change, whichever mode was used.
    if (tree)
        tree->notifyChanged ();
    return true;
}

void TreeItem::captureInto (IExpandState& captured, const std::string& path)
{
    // This item's own path is empty, so an expanded starting item is captured as "". A child "b"
    // of a child "a" is captured as "a/b".
    if (isExpanded ())
        captured.addPath (path.c_str ());
    for (auto& item : subItems)
    {
        const std::string name = item->getName ();
        item->captureInto (captured, path.empty () ? name : path + "/" + name);
    }
}

IExpandState* TreeItem::captureExpandState ()
{
    auto captured = makeAuto<ExpandState> ();
    captureInto (*captured, {});
    return captured.detach ();
}

bool TreeItem::applyExpandState (IExpandState* applied)
{
    if (!applied)
        return false;
    // Every built item is collapsed first, so only the listed paths end up expanded.
    expandSubtree (false, 0);
    for (int32 i = 0; i < applied->countPaths (); i++)
    {
        String path;
        applied->getPath (i, path);
        // Builds along the way, but only the item at the end of each path is expanded; a path that
        // does not resolve is skipped.
        if (TreeItem* item = resolvePath (MutableCString (path, Encoding::kUTF8).str (), true, false, false))
            item->setExpanded (true);
    }
    if (tree)
        tree->notifyChanged ();
    return true;
}

void TreeItem::reload ()
{
    dropSubItems ();
    // Rebuilt at once only when expanded; a collapsed item builds its children when next needed.
    if (isExpanded ())
        buildSubItems ();
    if (tree)
        tree->notifyChanged ();
}

ITreeItem* TreeItem::insertSubItem (IUnknown* inserted, int32 index)
{
    if (!inserted)
        return nullptr;
    // Built first so that an object already shown is found below and the new item joins the full
    // list of children.
    buildSubItems ();
    if (ITreeItem* existing = findItem (inserted, kSearchSubItems))
        return existing;
    auto item = makeAuto<TreeItem> (tree, this, inserted);
    TreeItem* made = item;
    // A negative or too large index appends, e.g. index -1 or 5 with 3 children puts the item at
    // the end.
    const auto position = index < 0 || index >= static_cast<int32> (subItems.size ())
                              ? subItems.end ()
                              : subItems.begin () + index;
    subItems.insert (position, std::move (item));
    if (tree)
        tree->notifyChanged ();
    return made;
}

// A root item, having no parent, cannot be removed and answers false.
bool TreeItem::remove ()
{
    if (!parent)
        return false;
    // Erasing from the siblings drops the parent's reference, which may be the last one.
    const auto keep = retained (this);
    auto& siblings = parent->subItems;
    auto found = std::find_if (siblings.begin (), siblings.end (),
                               [this] (const AutoPtr<TreeItem>& item) { return item.get () == this; });
    if (found != siblings.end ())
        siblings.erase (found);
    parent = nullptr;
    // The tree is saved before leaveTree clears it, so the removal notice still reaches its
    // listeners.
    if (ItemTree* owner = tree)
    {
        leaveTree ();
        owner->notifyRemoved (*this);
    }
    return true;
}

IUnknownIterator* TreeItem::newSubItemIterator ()
{
    std::vector<AutoPtr<IUnknown>> items;
    // A snapshot of retained children, so the iterator is not affected by later changes to the
    // list.
    for (auto& item : subItems)
        items.push_back (retained<IUnknown> (static_cast<ITreeItem*> (item.get ())));
    return new UnknownArrayIterator (std::move (items));
}

bool TreeItem::getSelectedItems (IUnknownList& items)
{
    // Selection is gathered over the whole built tree from its top item, not just below this item.
    TreeItem* top = this;
    while (top->parent)
        top = top->parent;
    std::vector<TreeItem*> all;
    top->collect (all);
    std::vector<TreeItem*> selected;
    std::copy_if (all.begin (), all.end (), std::back_inserter (selected),
                  [] (TreeItem* item) { return item->isSelected (); });
    // Fewer than two selected items answer false and leave the list untouched.
    if (selected.size () < 2)
        return false;
    for (TreeItem* item : selected)
        items.add (static_cast<ITreeItem*> (item), true);
    return true;
}

} // namespace Tyx::Gui
