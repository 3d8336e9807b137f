/*
 * Tests the template containers Vector, LinkedList, HashTable and HashMap with plain values.
 * Vector capacity moves in whole grow steps, and inserting a copy of one of its own items stays
 * correct while the storage is replaced. LinkedList offers a Walk that keeps going when the
 * visited code removes nodes, appends nodes or deletes the list. HashTable places entries in
 * buckets chosen by a supplied hash function and finds them through the entries' operator==, which
 * HashMap builds on for key-to-value lookups.
 */
#include "core/containers/HashTable.h"
#include "core/containers/LinkedList.h"
#include "core/containers/Vector.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tyx {
namespace {

std::vector<int> items (const Vector<int>& vector)
{
    return std::vector<int> (vector.begin (), vector.end ());
}

std::vector<int> items (const LinkedList<int>& list)
{
    std::vector<int> result;
    // Follows the next links from the head node until null.
    for (auto* node = list.getHead (); node; node = node->next)
        result.push_back (node->item);
    return result;
}

// The grow step is 10. Capacity rounds up to a whole number of steps (7 gives 10, 11 gives 20),
// and zero or less empties the vector. Asking for 5 with 12 items gives capacity 10 and keeps only
// the first 10 items.
TEST (Vector, ResizesInGrowSteps)
{
    struct Case { int32 count; int32 newCapacity; bool ok; int32 capacity; std::vector<int> kept; };
    const Case cases[] = {
        {3, 0, true, 0, {}},                // empties
        {3, -4, true, 0, {}},
        {3, 7, true, 10, {0, 1, 2}},        // rounds to the current capacity: keeps the items
        {3, 11, true, 20, {0, 1, 2}},
        {3, 2, true, 10, {0, 1, 2}},        // 2 rounds up to 10, the current capacity
        {12, 5, true, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases)
    {
        // The constructor argument is the grow step, as the copyFrom test shows.
        Vector<int> vector (10);
        for (int i = 0; i < c.count; i++)
            ASSERT_TRUE (vector.add (i));
        EXPECT_EQ (vector.resize (c.newCapacity), c.ok) << c.newCapacity;
        EXPECT_EQ (vector.getCapacity (), c.capacity) << c.newCapacity;
        EXPECT_EQ (items (vector), c.kept) << c.newCapacity;
    }
}

// The fifth add grows the capacity by one step, 4 to 8. insertAt accepts indexes 0 through count,
// where count appends; at answers 0 outside the range.
TEST (Vector, GrowsByOneStepAndInsertsWithinRange)
{
    Vector<int> vector (4);
    for (int i = 0; i < 4; i++)
        ASSERT_TRUE (vector.add (i * 10));
    EXPECT_EQ (vector.getCapacity (), 4);
    EXPECT_TRUE (vector.add (40));
    EXPECT_EQ (vector.getCapacity (), 8);
    EXPECT_FALSE (vector.insertAt (-1, 5));
    EXPECT_FALSE (vector.insertAt (6, 5));
    EXPECT_TRUE (vector.insertAt (5, 50));     // at count: appends
    EXPECT_TRUE (vector.insertAt (1, 5));
    EXPECT_EQ (items (vector), std::vector<int> ({0, 5, 10, 20, 30, 40, 50}));
    EXPECT_TRUE (vector.remove (20));
    EXPECT_FALSE (vector.remove (99));
    EXPECT_EQ (items (vector), std::vector<int> ({0, 5, 10, 30, 40, 50}));
    EXPECT_EQ (vector.at (99), 0);             // the shared empty value
    EXPECT_EQ (vector.at (-1), 0);
}

TEST (Vector, InsertsAnItemOfItsOwnWhileGrowing)
{
    // A grow step of 1 makes both the second add and the insert replace the storage.
    Vector<String> vector (1);
    ASSERT_TRUE (vector.add (String ("first")));
    ASSERT_TRUE (vector.add (vector.at (0)));   // the argument lives in the storage that growing replaces
    ASSERT_TRUE (vector.insertAt (0, vector.at (1)));
    EXPECT_EQ (vector.count (), 3);
    EXPECT_TRUE (vector.at (0) == "first" && vector.at (2) == "first");
}

// copyFrom takes over the grow step and the capacity but allocates its own items; the Variant
// copies keep their values after the source is emptied.
TEST (Vector, CopyFromKeepsStorageOfItsOwn)
{
    Vector<Variant> source (3);
    ASSERT_TRUE (source.add (Variant (String ("shared text"), true)));
    ASSERT_TRUE (source.add (Variant (int32 (7))));
    Vector<Variant> copy;
    ASSERT_TRUE (copy.copyFrom (source));
    EXPECT_EQ (copy.getGrowStep (), 3);
    EXPECT_EQ (copy.getCapacity (), source.getCapacity ());
    EXPECT_NE (copy.getItems (), source.getItems ());
    source.removeAll ();        // the copy's values stand on their own
    ASSERT_EQ (copy.count (), 2);
    String text;
    copy.at (0).toString (text);
    EXPECT_TRUE (text == "shared text");
    EXPECT_EQ (copy.at (1).getInt (), 7);
}

// insertBefore fails when the item to insert before is absent, and at answers 0 past the end. A
// ListIterator placed with last() steps backwards through 3 and 2 and is then done.
TEST (LinkedList, InsertsAndRemovesByItem)
{
    LinkedList<int> list;
    EXPECT_TRUE (list.append (2));
    EXPECT_TRUE (list.prepend (1));
    EXPECT_TRUE (list.append (4));
    EXPECT_TRUE (list.insertBefore (4, 3));
    EXPECT_FALSE (list.insertBefore (9, 8));
    EXPECT_EQ (items (list), std::vector<int> ({1, 2, 3, 4}));
    EXPECT_EQ (list.count (), 4);
    EXPECT_EQ (list.at (2), 3);
    EXPECT_EQ (list.at (9), 0);
    EXPECT_TRUE (list.remove (1));
    EXPECT_TRUE (list.remove (4));
    EXPECT_FALSE (list.remove (4));
    EXPECT_EQ (items (list), std::vector<int> ({2, 3}));
    EXPECT_EQ (list.getFirst (), 2);
    EXPECT_EQ (list.getLast (), 3);

    ListIterator<int> iterator (list);
    iterator.last ();
    EXPECT_EQ (iterator.previous (), 3);
    EXPECT_EQ (iterator.previous (), 2);
    EXPECT_TRUE (iterator.done ());
    list.removeAll ();
    EXPECT_TRUE (list.isEmpty ());
}

// Entries are equal when their keys match, whatever their values; the null value default marks the
// empty entry that a missing lookup answers.
struct NameEntry
{
    int32 key = 0;
    const char* value = nullptr;
    bool operator== (const NameEntry& other) const { return key == other.key; }
};

// Puts every key into bucket 1, so all entries collide.
int32 everythingInBucketOne (const int32&, int32)
{
    return 1;
}

// Case for the walk test; change runs while the walk visits the item at.
struct WalkCase
{
    const char* name;
    int at;                                 ///< the item whose visit changes the list
    void (*change) (LinkedList<int>&);
    std::vector<int> visited;
};

// Removing the visited node or an earlier one leaves the rest of the walk intact; removing a node
// ahead skips it; removeAll ends the walk. A node appended during the walk is not visited by it,
// even when appended while standing on the last node.
TEST (LinkedList, WalkSurvivesWhatTheVisitedCodeDoesToTheList)
{
    const WalkCase cases[] = {
        {"removes the visited node", 2, [] (LinkedList<int>& l) { l.remove (2); }, {1, 2, 3, 4}},
        {"removes the next node", 2, [] (LinkedList<int>& l) { l.remove (3); }, {1, 2, 4}},
        {"removes the last node", 2, [] (LinkedList<int>& l) { l.remove (4); }, {1, 2, 3}},
        {"removes the last node from the one before", 3, [] (LinkedList<int>& l) { l.remove (4); }, {1, 2, 3}},
        {"removes an earlier node", 3, [] (LinkedList<int>& l) { l.remove (1); }, {1, 2, 3, 4}},
        {"removes everything", 2, [] (LinkedList<int>& l) { l.removeAll (); }, {1, 2}},
        {"appends", 2, [] (LinkedList<int>& l) { ASSERT_TRUE (l.append (5)); }, {1, 2, 3, 4}},     // waits for the next walk
        {"appends at the last", 4, [] (LinkedList<int>& l) { ASSERT_TRUE (l.append (5)); }, {1, 2, 3, 4}},
        {"removes the last and appends", 3,
         [] (LinkedList<int>& l) { l.remove (4); ASSERT_TRUE (l.append (5)); }, {1, 2, 3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LinkedList<int> list;
        for (int i = 1; i <= 4; i++)
            ASSERT_TRUE (list.append (i));
        std::vector<int> visited;
        // next answers the following node, or null when the walk is over.
        for (LinkedList<int>::Walk walk (list); auto* node = walk.next ();)
        {
            const int item = node->item;    // the node may be gone after the change
            visited.push_back (item);
            if (item == c.at)
                c.change (list);
        }
        EXPECT_EQ (visited, c.visited);
    }
}

// Removing 2 while both walks are about to reach it moves each of them on to 3, so the outer walk
// visits 1 and 3.
TEST (LinkedList, NestedWalksAndAListThatEndsFirst)
{
    // Created on the heap so the list can be deleted while a walk is still using it.
    auto* list = new LinkedList<int>;
    for (int i = 1; i <= 3; i++)
        ASSERT_TRUE (list->append (i));
    std::vector<int> visited;
    {
        LinkedList<int>::Walk outer (*list);
        while (auto* node = outer.next ())
        {
            visited.push_back (node->item);
            if (node->item != 1)
                continue;
            LinkedList<int>::Walk inner (*list);
            inner.next ();
            list->remove (2);               // the inner walk's next node and the outer one's
            EXPECT_EQ (inner.next ()->item, 3);
        }
        EXPECT_EQ (visited, (std::vector<int> {1, 3}));

        LinkedList<int>::Walk orphan (*list);
        delete list;                        // the walk outlives its list and finds nothing more
        EXPECT_EQ (orphan.next (), nullptr);
    }
}

// add accepts a second entry with key 5, and lookup answers the one added first; a missing key
// answers the empty entry. All three entries share bucket 1, and removing 5 takes out "first", so
// "second" is found next.
TEST (HashTable, FirstEqualKeyWinsAndMissingKeysAnswerTheEmptyEntry)
{
    HashTable<NameEntry> table (8, &everythingInBucketOne);
    EXPECT_TRUE (table.add ({5, "first"}));
    EXPECT_TRUE (table.add ({6, "other"}));
    EXPECT_TRUE (table.add ({5, "second"}));
    EXPECT_EQ (table.count (), 3);
    EXPECT_STREQ (table.lookup (5).value, "first");
    EXPECT_EQ (table.lookup (9).value, nullptr);
    EXPECT_EQ (table.getBucket (1).count (), 3);
    EXPECT_TRUE (table.remove (5));
    EXPECT_STREQ (table.lookup (5).value, "second");
    table.removeAll ();
    EXPECT_EQ (table.count (), 0);
    EXPECT_FALSE (table.contains (6));
}

// Answers negative values far outside any bucket range, for example -19000 for key 19.
int32 outOfRange (const int32& key, int32)
{
    return key * -1000;
}

// Keys 0 to 19 hashed far out of range must all still be added to 3 buckets and found again.
TEST (HashTable, KeepsABadHashFunctionInsideItsBuckets)
{
    HashTable<NameEntry> table (3, &outOfRange);
    for (int32 key = 0; key < 20; key++)
        ASSERT_TRUE (table.add ({key, "x"}));
    for (int32 key = 0; key < 20; key++)
        EXPECT_TRUE (table.contains (key)) << key;
}

// add with an existing key replaces the value, so key 7 holds -1 and the count stays at 50. A
// missing key reads 0, and a second remove of the same key fails.
TEST (HashMap, SetsReplacesAndRemoves)
{
    HashMap<int, int> map (4);
    for (int key = 0; key < 50; key++)
        ASSERT_TRUE (map.add (key, key * 2));
    ASSERT_TRUE (map.add (7, -1));
    EXPECT_EQ (map.count (), 50);
    EXPECT_EQ (map.lookup (7), -1);
    EXPECT_EQ (map.lookup (49), 98);
    EXPECT_EQ (map.lookup (99), 0);
    EXPECT_TRUE (map.remove (49));
    EXPECT_FALSE (map.remove (49));
    EXPECT_EQ (map.lookup (49), 0);
    map.removeAll ();
    EXPECT_EQ (map.count (), 0);
}

} // namespace
} // namespace Tyx
