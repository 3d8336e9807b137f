/*
 * Implements a tree view over an ItemTree. The visible rows come from a depth-first walk that
 * descends only into expanded items, and each row is kRowHeight high. resolve turns an ItemIndex
 * into a tree item: kind 2 is looked up in the tree, and kind 1 is the model's object searched in
 * the root's subtree. The view listens to its tree for changes and removals, and it observes a
 * model that is a subject through the signal handler, rebuilding the tree on "newRootItem". The
 * selection lives on the tree items themselves. selectItem with state true leaves only that item
 * selected, while extendSelection adds items.
 */
#include "views/TreeView.h"

#include "views/ItemDrops.h"
#include "tyx/app/models/IItemModel.h"
#include "tyx/core/objects/IMessage.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"
#include "views/ColumnHeaderList.h"
#include "views/ItemIndexIterator.h"
#include "views/ItemModelCalls.h"

#include <algorithm>
#include <cstring>

namespace Tyx::Gui {

TreeView::TreeView () : tree (makeAuto<ItemTree> ()), columns (makeAuto<ColumnHeaderList> ())
{
    // The view listens to its tree from the start. The destructor and setItemTree remove the
    // listener.
    tree->addListener (this);
}

TreeView::~TreeView ()
{
    // The model keeps a plain pointer to its view, the signal handler one to its observer.
    setItemModel (nullptr);
    tree->removeListener (this);
    GetSignalHandler ()->forgetObserver (this);
}

tresult TreeView::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IItemView> (this, iid, object) || answerInterface<IItemViewRecorder> (this, iid, object) ||
        answerInterface<IItemViewOptions> (this, iid, object) || answerInterface<ITreeView> (this, iid, object) ||
        answerInterface<IObserver> (this, iid, object))
        return kResultOk;
    return View::queryInterface (iid, object);
}

void TreeView::observeModel (bool state)
{
    // Only models that are subjects are observed; other models are neither added nor removed.
    UnknownPtr<ISubject> subject (model);
    if (!subject)
        return;
    if (state)
        GetSignalHandler ()->addObserver (subject, this);
    else
        GetSignalHandler ()->removeObserver (subject, this);
}

void TreeView::setItemModel (IUnknown* newModel)
{
    if (newModel == model.get ())
        return;
    // Observing the old model stops before the model is replaced, and observeModel (true) below
    // starts it for the new one.
    observeModel (false);
    AutoPtr<IUnknown> old = std::move (model);
    if (UnknownPtr<IItemModel> oldModel (old); oldModel)
        oldModel->detachView (this);
    clearSelection ();
    focus = nullptr;
    columns = makeAuto<ColumnHeaderList> ();
    model.share (newModel);
    // The tree gets the model only when it has none, so a tree already bound to a model keeps that
    // model.
    if (model && !tree->getItemModel ())
        tree->setItemModel (model);
    if (UnknownPtr<IItemModel> itemModel (model); itemModel)
    {
        itemModel->attachView (this);
        itemModel->getColumns (*columns);
    }
    observeModel (true);
    invalidate (Rect (0, 0, getSize ().getWidth (), getSize ().getHeight ()));
}

void TreeView::setItemTree (IItemTree* newTree)
{
    // Only ItemTree instances are accepted. A null tree is replaced with a fresh, empty ItemTree.
    auto* ours = dynamic_cast<ItemTree*> (newTree);
    if (newTree && !ours)
        return;         // someone else's tree: the view can only show its own kind
    // The listener moves from the old tree to the new one. The selection is cleared while the old
    // tree is still held, because the selection lives on that tree's items.
    tree->removeListener (this);
    clearSelection ();
    focus = nullptr;
    if (ours)
        tree.share (ours);
    else
        tree = makeAuto<ItemTree> ();
    tree->addListener (this);
    if (model && !tree->getItemModel ())
        tree->setItemModel (model);
    invalidate (Rect (0, 0, getSize ().getWidth (), getSize ().getHeight ()));
}

TreeItem* TreeView::resolve (const ItemIndex& item)
{
    // Kind 2 looks up the value in the tree. Kind 1 treats the value as an IUnknown pointer and
    // searches the whole subtree for it. Value 0 or any other kind finds nothing.
    if (item.kind == 2)
        return tree->findByPointer (item.value);
    if (item.kind != 1 || item.value == 0)
        return nullptr;
    TreeItem* root = tree->getRoot ();
    if (!root)
        return nullptr;
    auto* object = reinterpret_cast<IUnknown*> (static_cast<intptr_t> (item.value));
    return TreeItem::cast (root->findItem (object, ITreeItem::kSearchSubtree));
}

bool TreeView::isFocusInTree ()
{
    return focus && focus->getTree () == tree.get ();
}

std::vector<TreeItem*> TreeView::selectedItems ()
{
    std::vector<TreeItem*> items;
    if (TreeItem* root = tree->getRoot ())
        root->collect (items);
    // Items are collected from the root, and the unselected ones are then dropped, so the order is
    // collect's order.
    std::erase_if (items, [] (TreeItem* item) { return !item->isSelected (); });
    return items;
}

bool TreeView::clearSelection ()
{
    const std::vector<TreeItem*> selected = selectedItems ();
    for (TreeItem* item : selected)
        item->setSelected (false);
    // The result says whether anything was deselected, so callers tell the model only when
    // something changed.
    return !selected.empty ();
}

bool TreeView::selectItem (const ItemIndex& item, bool state)
{
    // This case returns true whichever state was asked for.
    if (item.kind == 1 && item.value == 0)
    {
        // No item: nothing stays selected or focused.
        focus = nullptr;
        if (clearSelection ())
            tellItemModel (model, "selectionChanged");
        return true;
    }
    TreeItem* found = resolve (item);
    if (!found)
        return false;
    // `keep` holds `found` for the rest of the call, and it is also what the focus takes on
    // selection.
    const auto keep = retained (found);
    UnknownPtr<IItemModel> itemModel (model);
    // The index is taken before any change, so the later calls all use the same value.
    const ItemIndex index = found->getIndex ();
    if (!state)
    {
        // Deselecting never asks canSelectItem. It drops the focus only when this item had it.
        const bool wasSelected = found->isSelected ();
        found->setSelected (false);
        if (focus.get () == found)
            focus = nullptr;
        if (wasSelected)
        {
            invalidateItem (index);
            tellItemModel (model, "selectionChanged");
        }
        return true;
    }
    if (itemModel && !itemModel->canSelectItem (index))
        return false;
    const std::vector<TreeItem*> selected = selectedItems ();
    // Example: if only `found` is selected, the selection stays as it is and no message is sent.
    // If another item is also selected, or only another item is, all items are cleared and `found`
    // is selected and repainted.
    const bool alone = selected.size () == 1 && selected.front () == found;
    if (!alone)
    {
        clearSelection ();
        found->setSelected (true);
        invalidateItem (index);
    }
    // The focus is set even when the selection did not change, so selecting an item again focuses
    // it again.
    focus = keep;
    if (!alone)
        tellItemModel (model, "selectionChanged");
    // The model may take the item out while it hears of the focus: it is held until the call returns.
    if (itemModel && found->getTree () == tree.get ())
        itemModel->onItemFocused (index);
    return true;
}

bool TreeView::extendSelection (const ItemIndex& item)
{
    TreeItem* found = resolve (item);
    if (!found)
        return false;
    // An item that is already selected returns true without a repaint or a message.
    if (found->isSelected ())
        return true;
    found->setSelected (true);
    invalidateItem (found->getIndex ());
    tellItemModel (model, "selectionChanged");
    return true;
}

void TreeView::invalidateItem (const ItemIndex& item)
{
    invalidated.push_back (item);
    invalidate (getCellRect (item, -1));
}

bool TreeView::removeItem (const ItemIndex& item)
{
    TreeItem* found = resolve (item);
    if (!found)
        return false;
    const auto keep = retained (found);
    // `keep` holds the item while remove runs, and the result is remove's result.
    return found->remove ();
}

std::vector<TreeItem*> TreeView::rows ()
{
    std::vector<TreeItem*> result;
    TreeItem* root = tree->getRoot ();
    if (!root)
        return result;
    // The lambda takes itself as a parameter so that it can recurse. It adds each item, then
    // descends into the item's sub-items only when the item is expanded.
    auto addVisible = [&result] (TreeItem* item, auto& self) -> void {
        result.push_back (item);
        if (item->isExpanded ())
            for (const auto& sub : item->getSubItems ())
                self (sub.get (), self);
    };
    // The tree's style flags sit in the upper 32 bits of itemStyle. With kShowRoot there, the root
    // is row 0. Without it, the root's sub-items start at row 0, and a collapsed root shows no
    // rows.
    const int32 treeStyle = static_cast<int32> (itemStyle >> 32);
    if (treeStyle & kShowRoot)
        addVisible (root, addVisible);
    else if (root->isExpanded ())
        for (const auto& sub : root->getSubItems ())
            addVisible (sub.get (), addVisible);
    return result;
}

int32 TreeView::countRows ()
{
    return static_cast<int32> (rows ().size ());
}

bool TreeView::getRow (int32 index, ItemIndex& item)
{
    // The rows are rebuilt on every call, so each lookup walks the tree again.
    const std::vector<TreeItem*> shown = rows ();
    if (index < 0 || index >= static_cast<int32> (shown.size ()))
        return false;
    item = shown[static_cast<size_t> (index)]->getIndex ();
    return true;
}

bool TreeView::handleEvent (GUIEvent& event)
{
    return routeItemDrag (*this, model, event) || View::handleEvent (event);
}

bool TreeView::findItem (ItemIndex& item, const Point& where)
{
    if (where.y < 0 || where.x < 0 || where.x >= getSize ().getWidth ())
        return false;
    // Example: a point at y = 2 * kRowHeight + 1 asks getRow for row 2. Rows past the visible rows
    // miss.
    return getRow (where.y / kRowHeight, item);
}

bool TreeView::getFocusItem (ItemIndex& item)
{
    // A focus item that was removed from this tree, or kept from a replaced tree, does not count.
    if (!isFocusInTree ())
        return false;
    item = focus->getIndex ();
    return true;
}

IItemIterator* TreeView::newSelectedItems ()
{
    std::vector<ItemIndex> selected;
    for (TreeItem* item : selectedItems ())
        selected.push_back (item->getIndex ());
    return new ItemIndexIterator (std::move (selected));
}

IDragHandler* TreeView::createDragHandler (int32 mode, IUnknown* verifier)
{
    lastDragMode = mode;
    return newItemDragHandler (*this, *this, mode, verifier);
}

bool TreeView::getInvalidatedItem (int32 index, ItemIndex& item)
{
    return getRecordedItem (invalidated, index, item);
}

IColumnHeaderList* TreeView::getColumnList ()
{
    return columns;
}

void TreeView::setFocusItem (const ItemIndex& item)
{
    // An index that resolves to no item leaves the focus as it was.
    if (TreeItem* found = resolve (item))
        focus.share (found);
}

bool TreeView::clickItemDetail (const ItemIndex& item, int32 column, const ItemClickInfo& click)
{
    return clickItemModelDetail (model, item, column, click);
}

bool TreeView::drawItemDetail (const ItemIndex& item, int32 column, IGraphics& graphics)
{
    return drawItemModelDetail (*this, model, item, column, getCellRect (item, column), graphics);
}

void TreeView::clickColumnHeader (const char* columnID, bool descending)
{
    tellItemModelSortColumn (model, columnID, descending);
}

bool TreeView::expandItem (const ItemIndex& item, bool state, int32 mode)
{
    TreeItem* found = resolve (item);
    // An unresolved item returns false; otherwise the result is the item's expand result.
    return found && found->expand (state, mode);
}

bool TreeView::reloadItem (const ItemIndex& item)
{
    TreeItem* found = resolve (item);
    if (!found)
        return false;
    found->reload ();
    return true;
}

void TreeView::notify (ISubject*, IMessage& message)
{
    // Only "newRootItem" is handled. The focus is dropped before the tree is rebuilt from the
    // model.
    if (std::strcmp (message.getID ().str (), "newRootItem") != 0)
        return;
    focus = nullptr;
    tree->rebuildFromModel ();
}

void TreeView::itemsChanged (ItemTree&)
{
    invalidate (Rect (0, 0, getSize ().getWidth (), getSize ().getHeight ()));
}

void TreeView::itemRemoved (ItemTree&, TreeItem&)
{
    // The focus is dropped only when it no longer belongs to this tree.
    if (focus && !isFocusInTree ())
        focus = nullptr;
    invalidate (Rect (0, 0, getSize ().getWidth (), getSize ().getHeight ()));
}

void TreeView::sendViewEvent (int32 code, int64 value, const Rect& rect)
{
    View::sendViewEvent (code, value, rect);
    tellItemModelViewEvent (model, code);
}

Rect TreeView::getCellRect (const ItemIndex& item, int32 column)
{
    const int32 width = getSize ().getWidth ();
    // The cell comes from the item's place among the visible rows. An unresolved item, or one that
    // is not among the shown rows, gets a default Rect.
    const std::vector<TreeItem*> shown = rows ();
    TreeItem* found = resolve (item);
    const auto at = std::find (shown.begin (), shown.end (), found);
    if (!found || at == shown.end ())
        return Rect ();
    // Example: the third visible row has row = 2 and spans y from 2 * kRowHeight to 3 *
    // kRowHeight.
    const int32 row = static_cast<int32> (at - shown.begin ());
    return getColumnCell (Rect (0, row * kRowHeight, width, (row + 1) * kRowHeight), *columns, column);
}

} // namespace Tyx::Gui
