/*
 * Tests ItemListSynchronizer, which ties together lists whose items show the same
 * ListItemComponent objects. A selection or move in one list is repeated in the others at the
 * counterpart items, and each other list sends one message. SharedList gives every list its own
 * ListItem per shared component. `fill` registers a list with the synchroniser and only then
 * attaches its log, so filling is never logged. The last test checks ItemListAccessor, which
 * filters a list's items by selection and hidden state.
 */
#include "app/lists/ItemListAccessor.h"
#include "app/lists/ItemListSynchronizer.h"
#include "framework/app/lists/ListTestSupport.h"

#include <map>

namespace Tyx {
namespace {

using Testing::NamedList;

/// A list whose items stand for components that other lists show too.
class SharedList : public NamedList
{
public:
    // Each call makes a new item in this list; only the component is shared, and counterparts in
    // other lists are matched through it.
    void show (ListItemComponent* component)
    {
        auto* item = new ListItem (this);
        component->retain ();
        item->setComponent (component);
        appendItem (item);
    }
};

class ItemListSynchronizerTest : public ::testing::Test
{
protected:
    // Components by name, created in SetUp and shared by all three lists.
    std::map<std::string, AutoPtr<ListItemComponent>> components;
    AutoPtr<SharedList> lists[3] = {makeAuto<SharedList> (), makeAuto<SharedList> (), makeAuto<SharedList> ()};
    AutoPtr<Testing::MessageLog> logs[3] = {makeAuto<Testing::MessageLog> (), makeAuto<Testing::MessageLog> (),
                                            makeAuto<Testing::MessageLog> ()};
    AutoPtr<ItemListSynchronizer> sync = makeAuto<ItemListSynchronizer> ();

    void SetUp () override
    {
        for (const char* name : {"A", "B", "C", "D"})
            components[name] = makeAuto<ListItemComponent> (String (name));
    }
    void TearDown () override
    {
        // The lists leave the synchroniser before the logs are detached and the signals flushed.
        sync->removeAllLists ();
        for (int32 i = 0; i < 3; i++)
            lists[i]->removeObserver (logs[i]);
        GetSignalHandler ()->flush ();
    }

    /// Fills the list with items for the named components and lets the synchroniser and a log watch it.
    void fill (int32 index, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            lists[index]->show (components[name]);
        sync->addList (lists[index]);
        // Attached after the items and the registration, so the log records only what tests do
        // afterwards.
        lists[index]->addObserver (logs[index]);
    }

    ListItem* itemOf (int32 index, const char* name)
    {
        for (int32 i = 0; i < lists[index]->countItems (); i++)
            if (Testing::nameOf (lists[index]->at (i)->asUnknown ()) == name)
                return lists[index]->at (i);
        return nullptr;
    }
};

TEST_F (ItemListSynchronizerTest, ASelectionRepeatsInEveryOtherListWithOneMessageEach)
{
    fill (0, {"A", "B", "C"});
    fill (1, {"C", "B", "A"});
    fill (2, {"B", "A"});
    lists[1]->select (itemOf (1, "A"), true, false);
    // After this second selection, B is the selection in all three lists, including list 2, which
    // has B too.
    lists[0]->select (itemOf (0, "B"), true, true);
    for (int32 i = 0; i < 3; i++)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (lists[i]->selection (), "B");
    }
    logs[0]->take ();
    logs[1]->take ();
    logs[2]->take ();

    // C has a counterpart in list 1 but none in list 2, so list 2 ends with nothing selected. Each
    // list logs exactly one message.
    lists[0]->select (itemOf (0, "C"), true, true);
    EXPECT_EQ (lists[1]->selection (), "C");
    EXPECT_EQ (lists[2]->selection (), "");
    EXPECT_EQ (logs[0]->take (), (std::vector<std::string> {"selectionChanged:C"}));
    EXPECT_EQ (logs[1]->take (), (std::vector<std::string> {"selectionChanged:C"}));
    EXPECT_EQ (logs[2]->take (), (std::vector<std::string> {"selectionChanged:null"}));
}

TEST_F (ItemListSynchronizerTest, AListWithoutCounterpartsEndsWithNothingSelected)
{
    fill (0, {"A", "B"});
    fill (1, {"C", "D"});
    // List 0 has no D, so its selection stays empty.
    lists[1]->select (itemOf (1, "D"), true, false);
    EXPECT_EQ (lists[0]->selection (), "");
    logs[1]->take ();
    // A has no counterpart in list 1, so list 1's selection of D is cleared.
    lists[0]->select (itemOf (0, "A"), true, true);
    EXPECT_EQ (lists[1]->selection (), "");
    EXPECT_EQ (logs[1]->take (), (std::vector<std::string> {"selectionChanged:null"}));
}

TEST_F (ItemListSynchronizerTest, MovedItemsGoBehindTheNearestEarlierCounterpart)
{
    fill (0, {"A", "B", "C", "D"});
    fill (1, {"A", "C", "D"});
    fill (2, {"C", "D"});
    auto moved = makeAuto<UnknownList> ();
    ASSERT_TRUE (moved->add (itemOf (0, "D")->asUnknown (), true));
    // D moves behind B in list 0. List 1 has no B, so D goes behind the nearest earlier
    // counterpart, A. List 2 has neither A nor B, so D goes first, logged with a null target.
    lists[0]->moveItems (moved, itemOf (0, "B")->asUnknown ());
    EXPECT_EQ (lists[0]->order (), "A B D C");
    EXPECT_EQ (lists[1]->order (), "A D C");
    EXPECT_EQ (lists[2]->order (), "D C");
    EXPECT_EQ (logs[1]->take (), (std::vector<std::string> {"orderChanged:[D],A"}));
    EXPECT_EQ (logs[2]->take (), (std::vector<std::string> {"orderChanged:[D],null"}));
}

TEST_F (ItemListSynchronizerTest, MovesWithoutCounterpartsLeaveAListAlone)
{
    fill (0, {"A", "B", "C"});
    fill (1, {"C", "D"});
    auto moved = makeAuto<UnknownList> ();
    ASSERT_TRUE (moved->add (itemOf (0, "A")->asUnknown (), true));
    ASSERT_TRUE (moved->add (itemOf (0, "B")->asUnknown (), true));
    // A and B move behind C in list 0. List 1 holds neither of them, so it keeps its order and
    // sends no message.
    lists[0]->moveItems (moved, itemOf (0, "C")->asUnknown ());
    EXPECT_EQ (lists[0]->order (), "C A B");
    EXPECT_EQ (lists[1]->order (), "C D");
    EXPECT_TRUE (logs[1]->take ().empty ());
}

TEST_F (ItemListSynchronizerTest, FindsCounterpartsAndForgetsADestroyedList)
{
    fill (0, {"A", "B"});
    fill (1, {"B"});
    // B has a counterpart in list 1; A has none in another list, so the result is null.
    EXPECT_EQ (sync->findInOtherLists (itemOf (0, "B")), static_cast<IListItem*> (itemOf (1, "B")));
    EXPECT_EQ (sync->findInOtherLists (itemOf (0, "A")), nullptr);
    // Looking for the counterpart in the item's own list returns the item itself.
    EXPECT_EQ (sync->findCounterpart (itemOf (0, "A"), lists[0]), static_cast<IListItem*> (itemOf (0, "A")));
    EXPECT_FALSE (sync->isSameItem (nullptr, components["A"]->asUnknown ()));

    // The clone holds the same two registered lists.
    AutoPtr<Object> copy = adopt (sync->clone ());
    EXPECT_EQ (Tyx::unknownCast<ItemListSynchronizer> (copy->asUnknown ())->countLists (), 2);

    lists[1]->removeObserver (logs[1]);
    // Replacing the pointer destroys list 1, and the synchroniser drops it from its lists; the new
    // list was never registered.
    lists[1] = makeAuto<SharedList> ();
    EXPECT_EQ (sync->countLists (), 1);
    lists[0]->select (itemOf (0, "B"), true, true);   // nothing reaches for the freed list
    EXPECT_EQ (lists[0]->selection (), "B");
}

TEST_F (ItemListSynchronizerTest, TheAccessorFiltersOnceAtTheFirstAccess)
{
    fill (0, {"A", "B", "C", "D"});
    // Nothing is selected yet, so a selected-only accessor is empty, and asking for index 0's
    // position gives -1.
    ItemListAccessor selectedOnly (lists[0], ItemListAccessor::kSelectedOnly);
    EXPECT_TRUE (selectedOnly.isEmpty ());
    EXPECT_EQ (selectedOnly.listIndexOf (0), -1);

    // B is hidden before C and B are selected, so the next accessor, which skips hidden items,
    // keeps only C.
    itemOf (0, "B")->setHidden (1);
    lists[0]->select (itemOf (0, "C"), true, false);
    lists[0]->select (itemOf (0, "B"), true, false);
    ItemListAccessor visibleSelected (lists[0], ItemListAccessor::kSelectedOnly | ItemListAccessor::kSkipHidden);
    EXPECT_EQ (visibleSelected.count (), 1);
    EXPECT_EQ (visibleSelected.at (0), itemOf (0, "C"));
    // C sits at list index 2. B is filtered out, so its index is -1, and index 1 past the end
    // gives null.
    EXPECT_EQ (visibleSelected.listIndexOf (0), 2);
    EXPECT_EQ (visibleSelected.indexOf (itemOf (0, "B")), -1);
    EXPECT_EQ (visibleSelected.at (1), nullptr);

    // The unfiltered accessor holds all 4 items from its first access, and the removal of D below
    // does not change its count.
    ItemListAccessor all (lists[0], 0);
    EXPECT_EQ (all.count (), 4);
    lists[0]->removeItem (itemOf (0, "D"));
    EXPECT_EQ (all.count (), 4);        // filled before the change
}

} // namespace
} // namespace Tyx
