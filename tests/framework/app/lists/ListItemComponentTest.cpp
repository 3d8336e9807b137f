/*
 * Checks the "selected" parameter of ListItemComponent and the way it drives the selection of its
 * list, the component's list hook, and cloning and comparison. The fixture builds items A, B and C
 * with a MessageLog observer, and the selectedOf helper finds an item's parameter by kSelectedTag.
 */
#include "framework/app/lists/ListTestSupport.h"

namespace Tyx {
namespace {

// Dereferences the component, so the item must have one.
IParameter* selectedOf (ListItem* item)
{
    return item->getComponent ()->findParameterByTag (ListItemComponent::kSelectedTag);
}

class ListItemComponentTest : public ::testing::Test
{
protected:
    AutoPtr<Testing::NamedList> list = makeAuto<Testing::NamedList> ();
    AutoPtr<Testing::MessageLog> log = makeAuto<Testing::MessageLog> ();

    void SetUp () override
    {
        for (const char* name : {"A", "B", "C"})
            list->add (name);
        list->addObserver (log);
    }
    void TearDown () override
    {
        list->removeObserver (log);
        GetSignalHandler ()->flush ();
    }
};

TEST_F (ListItemComponentTest, SwitchingSelectedOnSelectsTheItemAloneAndOffClearsEverything)
{
    // Setting the parameter to 1 replaces an existing selection of A with B alone.
    list->select (list->at (0), true, false);
    selectedOf (list->at (1))->setValue (Variant (int32 (1)), true);
    EXPECT_EQ (list->selection (), "B");
    list->select (list->at (0), true, false);
    list->select (list->at (2), true, false);
    EXPECT_EQ (list->selection (), "A B C");
    log->take ();

    // Switching off one item's parameter clears all three, and only one message goes out, naming
    // B.
    selectedOf (list->at (1))->setValue (Variant (int32 (0)), true);
    EXPECT_EQ (list->selection (), "");
    EXPECT_EQ (log->take (), (std::vector<std::string> {"selectionChanged:B"}));
}

TEST_F (ListItemComponentTest, AComponentWithoutAListIgnoresSelected)
{
    // The component is never attached to a list, so the parameter keeps its value and nothing is
    // announced.
    auto loose = makeAuto<ListItemComponent> (String ("loose"));
    IParameter* selected = loose->findParameterByTag (ListItemComponent::kSelectedTag);
    ASSERT_NE (selected, nullptr);
    EXPECT_EQ (selected->getName (), CString ("selected"));
    selected->setValue (Variant (int32 (1)), true);
    EXPECT_EQ (selected->getValue ().getInt (), 1);
    EXPECT_EQ (loose->getListItem (), nullptr);
    EXPECT_TRUE (log->take ().empty ());
}

/// Logs its list hook.
class HookedComponent : public ListItemComponent
{
public:
    std::vector<bool> calls;
    // Records true for each attach and false for each detach.
    void onItemListChanged (bool attached) override { calls.push_back (attached); }
};

// Setting a different list while attached only detaches. A second call is needed to attach to the
// new list, and setting the same list again does nothing.
TEST_F (ListItemComponentTest, ASecondListOnlyDetaches)
{
    auto other = makeAuto<ItemList> ();
    auto component = makeAuto<HookedComponent> ();
    component->setItemList (list);
    component->setItemList (list);        // the same list: nothing
    component->setItemList (other);
    EXPECT_EQ (component->getItemList (), nullptr);
    EXPECT_EQ (component->calls, (std::vector<bool> {true, false}));
    component->setItemList (other);
    EXPECT_EQ (component->getItemList (), other.get ());
}

TEST_F (ListItemComponentTest, ClonesKeepTheListAndComparesGoByListItem)
{
    ListItemComponent* first = list->at (0)->getComponent ();
    AutoPtr<Object> copy = adopt (first->clone ());
    auto* copied = Tyx::unknownCast<ListItemComponent> (copy->asUnknown ());
    ASSERT_NE (copied, nullptr);
    EXPECT_EQ (copied->getItemList (), list.get ());
    // A clone keeps the list pointer, but no item of the list refers to it.
    EXPECT_EQ (copied->getListItem (), nullptr);        // no item of the list stands for the copy
    ListItemComponent* second = list->at (1)->getComponent ();
    // Components compare as their list items do.
    EXPECT_EQ (first->compare (*second), list->at (0)->compare (*list->at (1)));
    EXPECT_EQ (first->compare (*first), 0);
}

} // namespace
} // namespace Tyx
