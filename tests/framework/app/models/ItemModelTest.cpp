/*
 * Pins down the base ItemModel: what each query and edit answers when nothing is overridden, and
 * how getItemObject turns an ItemIndex of kind 1 or 2 back into an object with a reference for the
 * caller. It also covers how the model tracks the item view it is attached to, and how clones and
 * queryInterface share it. objectItem builds those indices by storing the pointer itself as the
 * index value. The view cases run in the GUI fixture, so that real list views from the GUI module
 * can attach and detach the model.
 */
#include "ModelTestSupport.h"

#include "app/models/ItemModel.h"
#include "core/containers/UnknownList.h"
#include "core/kernel/Kernel.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/gui/IItemTree.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/IMenu.h"
#include "tyx/gui/IPopupSelector.h"
#include "tyx/gui/ITreeItem.h"
#include "tyx/strings/String.h"

namespace Tyx {
namespace {

using Testing::GuiFixture;

/// A menu that takes nothing: the defaults must not add to it.
class NoMenu : public Unknown, public IMenu
{
public:
    tresult queryInterface (UIDRef iid, void** object) override { return Unknown::queryInterface (iid, object); }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    IMenuItem* addCommandItem (const String&, const CString&, const CString&) override
    {
        added++;
        return nullptr;
    }
    void addSeparator () override { added++; }
    void getContextName (String&) override {}
    int32 getInsertPosition () override { return 0; }
    void setInsertPosition (int32) override {}
    int32 countItems () override { return 0; }

    // Counts calls to addCommandItem and addSeparator; every other member answers an empty value
    // and changes nothing.
    int32 added = 0;
};

ItemIndex objectItem (uint16 kind, IUnknown* object)
{
    // The pointer is stored as the index value, and nothing here retains the object; the kind
    // decides how getItemObject reads the value back.
    return ItemIndex {kind, reinterpret_cast<intptr_t> (object)};
}

TEST (ItemModel, AModelThatOverridesNothingHasNoItemsAndRefusesEveryEdit)
{
    auto model = makeAuto<ItemModel> ();
    AutoPtr<Object> data = makeAuto<Object> ();
    const ItemIndex row {0, 3};

    EXPECT_EQ (model->countItems (), 0);
    ItemIndex root;
    EXPECT_FALSE (model->getRootItem (root));
    EXPECT_FALSE (model->isFolderItem (row));
    EXPECT_FALSE (model->hasSubItems (row));
    // Of the calls checked here, only canExpandItem and canSelectItem answer true by default; the
    // rest answer false, zero or null.
    EXPECT_TRUE (model->canExpandItem (row));
    UnknownList subItems;
    EXPECT_FALSE (model->getSubItems (subItems, row));
    EXPECT_TRUE (subItems.isEmpty ());
    EXPECT_EQ (model->getItemAux (row), 0);
    String text ("kept");
    // The failing getters leave their output parameter as it was, which "kept" shows.
    EXPECT_FALSE (model->getItemTitle (text, row));
    EXPECT_FALSE (model->getItemName (text, row));
    EXPECT_EQ (text, String ("kept"));
    EXPECT_EQ (model->getItemIcon (row), nullptr);
    Variant detail;
    EXPECT_FALSE (model->getItemDetail (detail, row, 0));
    EXPECT_TRUE (model->canSelectItem (row));
    EXPECT_FALSE (model->onItemFocused (row));
    EXPECT_FALSE (model->openItem (row));
    EXPECT_FALSE (model->canRemoveItem (row));
    EXPECT_FALSE (model->removeItem (row));
    EXPECT_FALSE (model->canInsertData (row, data->asUnknown ()));
    EXPECT_FALSE (model->insertData (row, data->asUnknown ()));
    EXPECT_FALSE (model->onItemDetailClicked (row, 0, ItemClickInfo ()));
    EXPECT_FALSE (model->drawItemDetail (row, 0, ItemDrawInfo ()));
    EXPECT_FALSE (model->drawItemIcon (row, ItemDrawInfo ()));
    String column;
    bool descending = true;
    EXPECT_FALSE (model->getSortColumn (column, descending));
    NoMenu menu;
    // The model must neither report success nor add any entry, and NoMenu's counter checks the
    // second part.
    EXPECT_FALSE (model->appendItemMenu (menu, row, nullptr));
    EXPECT_EQ (menu.added, 0);
    EXPECT_FALSE (model->interpretItemCommand (CommandMsg (), row, nullptr));
    EXPECT_EQ (model->getItemObject (row), nullptr);
}

TEST_F (GuiFixture, ItemModelGetItemObjectHandsOutTheObjectOfAnObjectOrTreeItemWithAReferenceForTheCaller)
{
    auto model = makeAuto<ItemModel> ();
    auto object = makeAuto<Object> ();
    // The GUI module's tree item for the object (the tree and its root item each hold it).
    AutoPtr<IItemTree> tree = createInstance<IItemTree> (kItemTreeClass);
    ASSERT_TRUE (tree);
    tree->setRootObject (object->asUnknown ());
    ITreeItem* treeItem = tree->getRootItem ();
    ASSERT_TRUE (treeItem);
    // held already counts the references kept by the tree and its root item, so each lookup below
    // is checked against that baseline.
    const int32 held = object->getRetainCount ();

    // Kind 1 reads the value as the object itself and returns it with one extra reference, which
    // the caller releases.
    IUnknown* found = model->getItemObject (objectItem (1, object->asUnknown ()));
    EXPECT_EQ (found, object->asUnknown ());
    EXPECT_EQ (object->getRetainCount (), held + 1);
    found->release ();

    // Kind 2 reads the value as a tree item and returns the object that item holds, again with one
    // extra reference.
    found = model->getItemObject (objectItem (2, treeItem));
    EXPECT_EQ (found, object->asUnknown ());
    EXPECT_EQ (object->getRetainCount (), held + 1);
    found->release ();

    EXPECT_EQ (model->getItemObject (objectItem (1, nullptr)), nullptr);
    EXPECT_EQ (model->getItemObject (objectItem (2, nullptr)), nullptr);
    // A kind-2 value that is no tree item has no object.
    EXPECT_EQ (model->getItemObject (objectItem (2, object->asUnknown ())), nullptr);
    // Any other kind, such as 7, gives null. After all the failed lookups the count is back at
    // held, so none of them left a reference behind.
    EXPECT_EQ (model->getItemObject (objectItem (7, object->asUnknown ())), nullptr);
    EXPECT_EQ (object->getRetainCount (), held);
}

class ItemModelView : public GuiFixture
{};

TEST_F (ItemModelView, DetachingAnotherViewKeepsTheAttachedOneAndACloneSharesIt)
{
    auto model = makeAuto<ItemModel> ();
    // The fixture's view is the one given the model; other is a second list view that never gets
    // it.
    UnknownPtr<IItemView> itemView (view.get ());
    AutoPtr<IView> other = createInstance<IView> (kListViewClass);
    UnknownPtr<IItemView> otherItemView (other.get ());

    itemView->setItemModel (model->asUnknown ());
    EXPECT_EQ (model->getItemView (), itemView.get ());
    // Detaching a view the model is not attached to leaves the model's view in place.
    model->detachView (otherItemView);
    EXPECT_EQ (model->getItemView (), itemView.get ());

    // A clone reports the same item view as the model it was cloned from.
    AutoPtr<Object> copy = adopt (model->clone ());
    ASSERT_TRUE (copy->canCast (ItemModel::metaClass));
    EXPECT_EQ (static_cast<ItemModel*> (copy.get ())->getItemView (), itemView.get ());

    // Clearing the view's model also clears the model's view.
    itemView->setItemModel (nullptr);
    EXPECT_EQ (model->getItemView (), nullptr);

    IItemModel* asModel = nullptr;
    ASSERT_EQ (model->queryInterface (IItemModel::iid, reinterpret_cast<void**> (&asModel)), kResultOk);
    // queryInterface hands out a reference, so the count is 2, the test's own and this one, until
    // asModel is released.
    EXPECT_EQ (model->getRetainCount (), 2);
    asModel->release ();
    EXPECT_EQ (Kernel::instance ().getClassRegistry ().findType ("ItemModel"), nullptr) << "the descriptor is hidden";
}

TEST_F (ItemModelView, CreateInstanceAnswersTheInterfaceOrNull)
{
    // createInstance gives a pointer only for a class that exists and supports the interface;
    // otherwise it gives null.
    AutoPtr<IPopupSelector> selector = createInstance<IPopupSelector> (kPopupSelectorClass);
    EXPECT_TRUE (selector);
    // No class registered under the interface's own ID, and a class that lacks the interface.
    EXPECT_FALSE (createInstance<IPopupSelector> (UIDBytes ()));
    EXPECT_FALSE (createInstance<IPopupSelector> (kColumnHeaderListClass));
}

} // namespace
} // namespace Tyx
