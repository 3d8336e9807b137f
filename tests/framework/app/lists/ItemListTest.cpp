/*
 * Checks how an ItemList, built here as a Testing::NamedList, moves, selects, removes, finds,
 * clones and collects its items, and what it announces while doing so. Each test starts with items
 * P, Q, R, S and T and a MessageLog attached as observer. The items are added before the observer
 * attaches, so their additions never reach the log. Tests read the messages sent so far with
 * log->take (), which also empties the log, and compare list contents through the order () and
 * selection () strings.
 */
#include "app/lists/IDragItemCollector.h"
#include "app/lists/IRecognizer.h"
#include "framework/app/lists/ListTestSupport.h"

namespace Tyx {
namespace {

using Testing::nameOf;

class ItemListTest : public ::testing::Test
{
protected:
    // Both fixture members are replaced or released by some tests, so each test must leave them in
    // a state TearDown can handle.
    AutoPtr<Testing::NamedList> list = makeAuto<Testing::NamedList> ();
    AutoPtr<Testing::MessageLog> log = makeAuto<Testing::MessageLog> ();

    // The flush comes after the observer attaches, so each test starts with nothing left pending
    // in the signal handler.
    void SetUp () override
    {
        for (const char* name : {"P", "Q", "R", "S", "T"})
            list->add (name);
        list->addObserver (log);
        GetSignalHandler ()->flush ();
    }
    void TearDown () override
    {
        // The observer is detached before the fixture members die, so the list never notifies a
        // log that is already gone.
        list->removeObserver (log);
        GetSignalHandler ()->flush ();
    }

    // Linear search that returns the first item with that name, or nullptr. Callers dereference
    // the result directly, so every name they pass must exist in the current list.
    ListItem* item (const char* name)
    {
        for (int32 i = 0; i < list->countItems (); i++)
            if (nameOf (list->at (i)->asUnknown ()) == name)
                return list->at (i);
        return nullptr;
    }

    /// A container of the named items (or any other objects), in that order.
    AutoPtr<UnknownList> itemsOf (std::initializer_list<IUnknown*> objects)
    {
        auto items = makeAuto<UnknownList> ();
        // Each add is expected to succeed even for an object that is already in the container,
        // which lets tests pass repeated elements on purpose.
        for (IUnknown* object : objects)
            EXPECT_TRUE (items->add (object, true));
        return items;
    }
};

struct MoveCase
{
    const char* name;
    // Gives the anchor for the move, written as a name so the table can describe anchors that are
    // not in the list.
    const char* after;      ///< an item of the list, "other" for one of another list, null for none
    const char* expected;
};

// Each case moves Q and S from P Q R S T. Removing them leaves P R T; they then go in behind the
// anchor, at the front when the anchor is null, and at the end when the anchor belongs to another
// list. An anchor that is itself moved keeps Q where it was and puts S right behind it.
TEST_F (ItemListTest, MovesItemsBehindTheGivenItemAndAnnouncesTheNewOrder)
{
    const MoveCase cases[] = {
        {"behind P", "P", "P Q S R T"},
        {"to the front", nullptr, "Q S P R T"},
        {"behind a moved item", "Q", "P Q S R T"},
        {"behind an item of another list", "other", "P R T Q S"},
    };
    auto otherList = makeAuto<Testing::NamedList> ();
    ListItem* foreign = otherList->add ("X");
    // Every case builds a fresh list, so the log is detached from the fixture's list now and
    // attached to one list per case.
    list->removeObserver (log);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Assigning a new list releases the previous one, so no case sees the moves of an earlier
        // case.
        list = makeAuto<Testing::NamedList> ();
        for (const char* name : {"P", "Q", "R", "S", "T"})
            list->add (name);
        list->addObserver (log);
        IUnknown* after = !c.after ? nullptr : std::string (c.after) == "other" ? foreign->asUnknown () : item (c.after)->asUnknown ();
        auto moved = itemsOf ({item ("Q")->asUnknown (), item ("S")->asUnknown ()});
        list->moveItems (moved, after);
        EXPECT_EQ (list->order (), c.expected);
        // Exactly one message per move, naming the moved items and the anchor as it was passed,
        // even when that anchor is foreign.
        EXPECT_EQ (log->take (), (std::vector<std::string> {"orderChanged:[Q S]," + nameOf (after)}));
        list->removeObserver (log);
    }
    // The log is attached again so TearDown finds an observer to remove.
    list->addObserver (log);
}

TEST_F (ItemListTest, MoveSkipsForeignAndRepeatedElementsAndKeepsEveryReference)
{
    auto otherList = makeAuto<Testing::NamedList> ();
    ListItem* foreign = otherList->add ("X");
    auto stranger = makeAuto<Object> ();
    ListItem* q = item ("Q");
    // Retaining and then releasing reads Q's current reference count without changing it.
    const uint32 countBefore = (q->retain (), q->release ());
    auto moved = itemsOf ({q->asUnknown (), foreign->asUnknown (), q->asUnknown (), stranger->asUnknown ()});
    // Only Q is moved: the foreign item, the second Q and the plain object are skipped, so the
    // order becomes P R S Q T.
    list->moveItems (moved, item ("S")->asUnknown ());
    EXPECT_EQ (list->order (), "P R S Q T");
    EXPECT_EQ (list->countItems (), 5);
    EXPECT_EQ (otherList->order (), "X");
    // Once the container lets go, Q must be back at its earlier count, so the move has neither
    // kept nor dropped a reference to it.
    moved.release ();
    EXPECT_EQ ((q->retain (), q->release ()), countBefore);
}

// With the last argument false the item joins the selection; with it true the item replaces the
// selection. Every call sends a message, even one that changes nothing, and a null item is
// announced as "null".
TEST_F (ItemListTest, SelectSetsTheItemAndAlwaysAnnouncesIt)
{
    list->select (item ("Q"), true, false);
    list->select (item ("S"), true, false);
    EXPECT_EQ (list->selection (), "Q S");
    list->select (item ("R"), true, true);
    EXPECT_EQ (list->selection (), "R");
    list->select (item ("R"), true, false);         // nothing changes, the message still goes out
    list->select (static_cast<ListItem*> (nullptr), true, true);
    EXPECT_EQ (list->selection (), "");
    EXPECT_EQ (list->countSelected (), 0);
    EXPECT_EQ (log->take (), (std::vector<std::string> {"selectionChanged:Q", "selectionChanged:S", "selectionChanged:R",
                                                       "selectionChanged:R", "selectionChanged:null"}));
    // Through the interface anything that is no list item counts as null.
    list->select (item ("P"), true, false);
    auto stranger = makeAuto<Object> ();
    // P is selected at this point, so the empty selection shows that the plain object cleared it
    // just as null does.
    static_cast<IItemList*> (list.get ())->select (stranger->asUnknown (), true, true);
    EXPECT_EQ (list->selection (), "");
}

// Q and S are selected, and removing Q clears the whole selection, not only Q.
TEST_F (ItemListTest, RemovingASelectedItemClearsTheSelectionFirst)
{
    list->select (item ("Q"), true, false);
    list->select (item ("S"), true, false);
    log->take ();
    // The count when the message arrives shows that it came before the item left.
    struct CountAtMessage : public Object
    {
        // The counter reads the count from the list on each message, so it must point at the list
        // it observes.
        ItemList* watched = nullptr;
        std::vector<int32> counts;
        void notify (ISubject*, IMessage&) override { counts.push_back (watched->countItems ()); }
        // Signals are detached when the counter dies, so no pending signal can reach it
        // afterwards.
        ~CountAtMessage () override { detachSignals (); }
    };
    auto counter = makeAuto<CountAtMessage> ();
    counter->watched = list;
    list->addObserver (counter);
    list->removeItem (item ("Q"));
    EXPECT_EQ (list->order (), "P R S T");
    EXPECT_EQ (list->selection (), "");
    EXPECT_EQ (log->take (), (std::vector<std::string> {"selectionChanged:null"}));
    // A count of 5 shows the selection message went out while Q was still in the list.
    EXPECT_EQ (counter->counts, (std::vector<int32> {5}));

    list->removeItem (item ("T"));
    EXPECT_EQ (list->order (), "P R S");
    // T was not selected, so removing it sends no message.
    EXPECT_TRUE (log->take ().empty ());
    // A null item is accepted and removes nothing.
    list->removeItem (nullptr);
    // The counter is a local, so it is detached before it goes out of scope.
    list->removeObserver (counter);
}

TEST_F (ItemListTest, LooksItemsUpOnlyInsideTheList)
{
    IItemList* asInterface = list;
    // Both lookup paths accept exactly the indices 0 to 4 and return nullptr for anything outside
    // that range, including negative indices.
    EXPECT_EQ (asInterface->getItem (-1), nullptr);
    EXPECT_EQ (asInterface->getItem (5), nullptr);
    EXPECT_EQ (list->at (-1), nullptr);
    EXPECT_EQ (list->at (5), nullptr);
    EXPECT_EQ (asInterface->getItem (1), static_cast<IListItem*> (item ("Q")));

    auto otherList = makeAuto<Testing::NamedList> ();
    ListItem* foreign = otherList->add ("X");
    auto stranger = makeAuto<Object> ();
    // indexOf gives -1 for a foreign item, a plain object and null, and the real index only for
    // items of this list.
    EXPECT_EQ (list->indexOf (static_cast<IListItem*> (foreign)), -1);
    EXPECT_EQ (list->indexOf (stranger->asUnknown ()), -1);
    EXPECT_EQ (list->indexOf (nullptr), -1);
    EXPECT_EQ (list->indexOf (static_cast<IListItem*> (item ("R"))), 2);

    // A recognizer that matches objects by their test name. The list hands it each candidate until
    // one is recognized.
    struct ByName : public Unknown, public IRecognizer
    {
        std::string wanted;
        tresult queryInterface (UIDRef iid, void** object) override { return Unknown::queryInterface (iid, object); }
        uint32 retain () override { return Unknown::retain (); }
        uint32 release () override { return Unknown::release (); }
        bool recognize (IUnknown* object) override { return nameOf (object) == wanted; }
    };
    auto byName = makeAuto<ByName> ();
    byName->wanted = "S";
    EXPECT_EQ (list->findItem (byName), static_cast<IListItem*> (item ("S")));
    byName->wanted = "X";
    // No item is named X in this list, so findItem returns nullptr.
    EXPECT_EQ (list->findItem (byName), nullptr);

    list->select (item ("R"), true, false);
    list->select (item ("T"), true, false);
    // getSelectedItem indexes the selection in list order: with R and T selected, index 1 is T and
    // index 2 is past the end.
    EXPECT_EQ (list->getSelectedItem (1), item ("T"));
    EXPECT_EQ (list->getSelectedItem (2), nullptr);
    EXPECT_EQ (list->findItemByComponent (item ("S")->getComponent ()), item ("S"));
    EXPECT_EQ (list->indexOfComponent (foreign->getComponent ()), -1);
}

TEST_F (ItemListTest, AnItemWithoutComponentIsNeverSelected)
{
    // A ListItem that is built directly has a list but no component, and selection, UID and
    // controller all depend on that component.
    auto bare = makeAuto<ListItem> (list.get ());
    EXPECT_FALSE (bare->isSelected ());
    bare->setSelected (true);
    EXPECT_FALSE (bare->isSelected ());
    MutableCString uid;
    EXPECT_FALSE (bare->getUIDString (uid));
    EXPECT_EQ (bare->getController (), nullptr);

    MutableCString text;
    ASSERT_TRUE (item ("P")->getUIDString (text));
    // An item that has a component yields a UID string of 32 characters.
    EXPECT_EQ (std::string (text.str ()).size (), 32u);
    EXPECT_EQ (item ("P")->getItemList (), static_cast<IItemList*> (list.get ()));
}

TEST_F (ItemListTest, ADestroyedCloneLeavesTheOriginalInItsList)
{
    ListItem* original = item ("P");
    ListItemComponent* component = original->getComponent ();
    // The clone is released at once, and its end must not unhook the component that it shares with
    // the original.
    Object* copy = original->clone ();
    ASSERT_NE (copy, nullptr);
    copy->release ();
    EXPECT_EQ (component->getItemList (), list.get ());
    EXPECT_EQ (component->getListItem (), original);

    // An item taken out of its list lets its component go.
    AutoPtr<ListItemComponent> kept;
    // The extra reference keeps the component alive after removal, so its link to the list can be
    // checked.
    kept.share (component);
    list->removeItem (original);
    EXPECT_EQ (kept->getItemList (), nullptr);
}

TEST_F (ItemListTest, ADyingListAnnouncesItAtOnce)
{
    // The log receives "destroyed" with no flush, so the message is sent while the list is being
    // destroyed, not later.
    auto other = makeAuto<Testing::NamedList> ();
    other->add ("X");
    other->addObserver (log);
    other.release ();
    EXPECT_EQ (log->take (), (std::vector<std::string> {"destroyed"}));
}

TEST_F (ItemListTest, ItemsAndComponentsThatOutliveTheirListLetGoOfIt)
{
    auto other = makeAuto<Testing::NamedList> ();
    AutoPtr<ListItem> item;
    // share adds a reference, so the item and the component outlive the list that made them.
    item.share (other->add ("X"));
    AutoPtr<ListItemComponent> component;
    component.share (other->add ("Y")->getComponent ());
    other.release ();

    EXPECT_EQ (item->getOwner (), nullptr);
    EXPECT_EQ (item->getItemList (), nullptr);
    EXPECT_EQ (item->getComponent ()->getItemList (), nullptr);
    EXPECT_EQ (component->getItemList (), nullptr);
    EXPECT_EQ (component->getListItem (), nullptr);
    // Switching "selected" of the orphaned component reaches no list.
    IParameter* selected = component->findParameterByTag (ListItemComponent::kSelectedTag);
    ASSERT_NE (selected, nullptr);
    // The value is set without a list to forward it to, and nothing may touch the freed list.
    selected->setValue (Variant (int32 (1)), true);
    item = nullptr;     // its end asks its component for a list item
}

TEST_F (ItemListTest, CloneCopiesItemsAndDragOptions)
{
    list->setDragOptions (ItemList::kDragReorder | ItemList::kDragInsertAfter);
    // adopt takes the reference that clone returns, so the copy is released when the test ends.
    AutoPtr<Object> copy = adopt (list->clone ());
    auto* copied = Tyx::unknownCast<ItemList> (copy->asUnknown ());
    ASSERT_NE (copied, nullptr);
    EXPECT_EQ (copied->countItems (), 5);
    // The two flags set above read back together as 0x5.
    EXPECT_EQ (copied->getDragOptions (), 0x5);
    // The items are new objects but share the original components.
    EXPECT_NE (copied->at (0), list->at (0));
    EXPECT_EQ (copied->at (0)->getComponent (), list->at (0)->getComponent ());
}

/// Records what a list hands a drag collector.
class RecordingCollector : public Unknown, public IDragItemCollector
{
public:
    explicit RecordingCollector (std::vector<std::string>& steps) : steps (steps) {}
    tresult queryInterface (UIDRef iid, void** object) override
    {
        // Answers IDragItemCollector itself and leaves every other interface to Unknown.
        if (answerInterface<IDragItemCollector> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    void begin () override { steps.push_back ("begin"); }
    void addItem (IUnknown* component) override { steps.push_back (nameOf (component)); }
    void setMultiple (bool several) override { steps.push_back (several ? "several" : "one"); }
    void finish () override { steps.push_back ("finish"); }

private:
    std::vector<std::string>& steps;
};

TEST_F (ItemListTest, CollectsTheSelectionForASelectedItemAndTheItemAloneOtherwise)
{
    std::vector<std::string> steps;
    list->select (item ("Q"), true, false);
    list->select (item ("S"), true, false);
    // Starting from a selected item's component, the collector receives the whole selection in
    // list order and is told there are several items.
    item ("S")->getComponent ()->collectDragItems (makeAuto<RecordingCollector> (steps));
    EXPECT_EQ (steps, (std::vector<std::string> {"begin", "Q", "S", "several", "finish"}));
    steps.clear ();
    // R is not selected, so it is handed over alone and marked as one.
    list->collectDragItems (item ("R"), makeAuto<RecordingCollector> (steps));
    EXPECT_EQ (steps, (std::vector<std::string> {"begin", "R", "one", "finish"}));
}

} // namespace
} // namespace Tyx
