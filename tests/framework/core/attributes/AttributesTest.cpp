/*
 * Tests an attribute list: a keyed store of Variants whose storing flags decide whether an entry
 * shares, adopts or clones an object, plus queues of values under one id, id filters, objects kept
 * as a clone or as saved state, persistence of the lists, container save and load, script access
 * and class registration. Probe counts its live instances, and the fixture's TearDown checks that
 * count after every test, so a leak or double release fails the test that caused it. Most checks
 * read reference counts through refs(), and each test builds its own lists through AutoPtr, so no
 * state carries between tests except Probe::live.
 */
#include "core/containers/ObjectArray.h"
#include "core/containers/ObjectList.h"
#include "core/kernel/Kernel.h"
#include "core/objects/Message.h"
#include "core/attributes/AttributeFilter.h"
#include "core/attributes/AttributeQueue.h"
#include "core/attributes/Attributes.h"
#include "core/containers/ContainerStorage.h"
#include "core/attributes/PersistentAttributes.h"
#include "core/attributes/Storage.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tyx {
namespace {

// A framework object with a value that it saves as "value"; counts live instances so that ownership
// mistakes (leaks, double releases) show in every test.
class Probe : public Object
{
    TYX_DECLARE_CLASS (Probe, Object)

public:
    // Shared by all tests: both constructors add one and the destructor takes one away, so it
    // counts clones too; TearDown requires it to be back at zero.
    static int live;

    explicit Probe (int value = 0) : value (value) { live++; }
    // Counts copies as well, so a clone made through clone() shows up in live, as in the "clone"
    // rows that expect 2.
    Probe (const Probe& other) : Object (other), value (other.value) { live++; }
    ~Probe () override { live--; }

    Object* clone () const override { return new Probe (*this); }
    // Compares only value and answers false for any other class, which lets the copyFrom test tell
    // a faithful clone from the original by address alone.
    bool equals (const Object& other) const override
    {
        const Probe* probe = dynamic_cast<const Probe*> (&other);
        return probe && probe->value == value;
    }
    // Writes "value" even when failSave is set and only then reports failure, so the storeObject
    // test sees a save that wrote state and still failed.
    bool save (const Storage& storage) const override
    {
        storage.getAttributes ().setAttribute ("value", Variant (value), 0);
        return !failSave;
    }
    // Answers false and leaves value unchanged when "value" is missing, which is why failed
    // restoreObject cases keep the target at 0.
    bool load (const Storage& storage) override
    {
        Variant v;
        if (!storage.getAttributes ().getAttribute (v, "value"))
            return false;
        value = static_cast<int> (v.getInt ());
        return true;
    }
    // Gives the decimal text of value; getCString relies on it for object entries, turning a Probe
    // holding 5 into "5".
    bool toString (String& text, int32) const override
    {
        text = String (std::to_string (value).c_str ());
        return true;
    }

    int value;
    // Set by a test to make save report failure.
    bool failSave = false;
};
int Probe::live = 0;
TYX_DEFINE_CLASS_HIDDEN (Probe, Object);

// An interface object that is no framework object: kClone cannot clone it.
class PlainUnknown : public Unknown
{
public:
    // Each override only forwards to Unknown, so this is a bare reference-counted interface with
    // no clone(); kClone and ContainerStorage::load have to cope with it.
    tresult queryInterface (UIDRef iid, void** object) override { return Unknown::queryInterface (iid, object); }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
};

// Reads the current count without changing it: retain raises it, and release returns the count it
// lowers it to. For an object held only by one AutoPtr, retain makes 2 and release returns 1.
uint32 refs (IUnknown* object)
{
    object->retain ();
    return object->release ();
}

// Wraps the object's IUnknown without share(), so the Variant holds no reference; the "plain
// pointer" row shows the stored count staying at 1 for such a value.
Variant objectValue (Object* object)
{
    return Variant (object->asUnknown ());
}

class AttributesTest : public ::testing::Test
{
protected:
    // Runs after every test, after the test body's AutoPtrs are gone, so only objects that were
    // really leaked or destroyed twice move the count.
    void TearDown () override { EXPECT_EQ (Probe::live, 0) << "probes leaked or released twice"; }
};

//------------------------------------------------------------------------------------------------------------------
// Storing flags
//------------------------------------------------------------------------------------------------------------------

struct FlagCase
{
    const char* name;
    // One IAttributeList storing flag or a bit combination of them, passed straight to
    // setAttribute.
    int32 flags;
    bool sharedSource;      // the source Variant holds a reference of its own
    bool callerHandsRef;    // the caller passes a reference of its own (what kAdopt takes over)
    bool cloned;            // the entry holds a clone, not the original
    uint32 countStored;     // the original's count while stored, after the caller's hands are empty
};

TEST_F (AttributesTest, StoringFlagsDecideWhatTheEntryHolds)
{
    // Trace of "adopt": the AutoPtr holds 1, the caller's retain makes 2, the entry takes over
    // that reference, so the count stays 2 while stored and drops to 1 on remove. "adopt wins over
    // clone" stores the original, not a copy, and "clone wins over share" stores a copy.
    const FlagCase cases[] = {
        {"plain pointer", 0, false, false, false, 1},
        {"plain from a shared source", 0, true, false, false, 2},
        {"share", IAttributeList::kShare, false, false, false, 2},
        {"adopt", IAttributeList::kAdopt, false, true, false, 2},
        {"adopt from a shared source", IAttributeList::kAdopt, true, false, false, 2},
        {"clone", IAttributeList::kClone, false, false, true, 1},
        {"clone from a shared source", IAttributeList::kClone, true, false, true, 1},
        {"adopt wins over clone", IAttributeList::kAdopt | IAttributeList::kClone, false, true, false, 2},
        {"clone wins over share", IAttributeList::kClone | IAttributeList::kShare, false, false, true, 1},
    };
    for (const auto& c : cases)
    {
        AutoPtr<Probe> probe (new Probe (7));
        AutoPtr<Attributes> list (new Attributes);
        {
            Variant source (probe->asUnknown ());
            if (c.sharedSource)
                source.share ();
            // This extra reference belongs to the entry from here on; every row that sets
            // callerHandsRef also passes kAdopt, so the remove at the end releases it and the
            // count returns to 1.
            if (c.callerHandsRef)
                probe->retain ();
            EXPECT_TRUE (list->setAttribute ("x", source, c.flags)) << c.name;
        }
        Variant stored;
        ASSERT_TRUE (list->getAttribute (stored, "x")) << c.name;
        Object* held = Object::unknownCast (stored.getObject ());
        // The read Variant may hold a reference of its own, so it is cleared before refs() counts,
        // or shared rows would read one too high.
        stored.clear ();
        ASSERT_NE (held, nullptr) << c.name;
        EXPECT_EQ (held != probe.get (), c.cloned) << c.name;
        EXPECT_EQ (refs (probe->asUnknown ()), c.countStored) << c.name;
        EXPECT_EQ (Probe::live, c.cloned ? 2 : 1) << c.name;

        EXPECT_TRUE (list->remove ("x")) << c.name;
        // Expecting 1 in every row proves the entry released exactly the reference it took, no
        // more and no fewer.
        EXPECT_EQ (refs (probe->asUnknown ()), 1u) << c.name << ": the entry gave back what it held";
        EXPECT_EQ (Probe::live, 1) << c.name;
    }
}

// kClone on an object that cannot be cloned stores the same pointer and retains it: the count is 2
// while stored and back to 1 after removeAll.
TEST_F (AttributesTest, CloneOfAnObjectThatIsNoFrameworkObjectRetainsIt)
{
    AutoPtr<PlainUnknown> plain (new PlainUnknown);
    AutoPtr<Attributes> list (new Attributes);
    list->setAttribute ("x", Variant (static_cast<IUnknown*> (plain.get ())), IAttributeList::kClone);
    Variant stored;
    list->getAttribute (stored, "x");
    EXPECT_EQ (stored.getObject (), static_cast<IUnknown*> (plain.get ()));
    stored.clear ();
    EXPECT_EQ (refs (plain.get ()), 2u);
    list->removeAll ();
    EXPECT_EQ (refs (plain.get ()), 1u);
}

TEST_F (AttributesTest, StringsAreAlwaysHeldAndNumbersCopied)
{
    AutoPtr<Attributes> list (new Attributes);
    {
        String text ("temporary");
        text.append (" text");     // a private text that only this String holds
        // text is destroyed when the scope closes, so reading "temporary text" later passes only
        // if the list kept the string alive itself.
        list->setAttribute ("s", Variant (text), 0);
    }
    // kAdopt and kClone have nothing to act on for numbers; the values simply come back as given.
    list->setAttribute ("i", Variant (int64 (42)), IAttributeList::kAdopt);
    list->setAttribute ("d", Variant (0.5), IAttributeList::kClone);

    String text;
    EXPECT_TRUE (list->getString ("s", text));
    EXPECT_EQ (text, "temporary text");
    Variant value;
    EXPECT_TRUE (list->getAttribute (value, "i"));
    EXPECT_EQ (value.getInt (), 42);
    EXPECT_TRUE (list->getAttribute (value, "d"));
    EXPECT_EQ (value.getFloat (), 0.5);
}

//------------------------------------------------------------------------------------------------------------------
// The list
//------------------------------------------------------------------------------------------------------------------

std::vector<std::string> idsOf (const Attributes& list)
{
    // Walks indexes until getIDAt answers false, so the result is the ids in list order and relies
    // on false at index count().
    std::vector<std::string> ids;
    MutableCString id;
    for (int32 i = 0; list.getIDAt (id, i); i++)
        ids.push_back (id.str ());
    return ids;
}

TEST_F (AttributesTest, SettingAnIdAgainKeepsItsPlace)
{
    AutoPtr<Attributes> list (new Attributes);
    list->setAttribute ("gain", Variant (1.0), 0);
    list->setAttribute ("name", Variant (String ("Main")), 0);
    // Setting "gain" again changes the value at index 0 instead of appending, so the order stays
    // gain, name and the value read at 0 is 0.25.
    list->setAttribute ("gain", Variant (0.25), 0);
    EXPECT_EQ (idsOf (*list), (std::vector<std::string> {"gain", "name"}));
    Variant value;
    list->getValueAt (value, 0);
    EXPECT_EQ (value.getFloat (), 0.25);
}

TEST_F (AttributesTest, EqualIdsShareOneInternedText)
{
    AutoPtr<Attributes> a (new Attributes);
    AutoPtr<Attributes> b (new Attributes);
    MutableCString first ("shared");
    MutableCString second ("shared");
    a->setAttribute (first, Variant (1), 0);
    b->setAttribute (second, Variant (2), 0);
    // EXPECT_EQ on two const char* compares addresses, so this passes only if both lists point at
    // one interned text, although the two MutableCStrings held separate copies.
    EXPECT_EQ (a->getEntryAt (0)->getID ().str (), b->getEntryAt (0)->getID ().str ());
}

TEST_F (AttributesTest, IndexesOutsideTheListAnswerFalse)
{
    AutoPtr<Attributes> list (new Attributes);
    list->setAttribute ("a", Variant (1), 0);
    MutableCString id ("left over");
    Variant value (int64 (99));
    // An index outside the list answers false and clears id, which is why id reads empty
    // afterwards.
    EXPECT_FALSE (list->getIDAt (id, -1));
    EXPECT_TRUE (id.isEmpty ());
    EXPECT_FALSE (list->getValueAt (value, list->count ()));
    // getValueAt differs from getIDAt here: on a bad index it leaves the out value as it was, 99.
    EXPECT_EQ (value.getInt (), 99) << "value untouched";
    EXPECT_FALSE (list->getAttribute (value, "absent"));
    EXPECT_FALSE (list->remove ("absent"));
    EXPECT_FALSE (list->contains ("absent"));
    String text;
    EXPECT_FALSE (list->getString ("absent", text));
}

TEST_F (AttributesTest, NullAndEmptyIdsAreTheSameId)
{
    AutoPtr<Attributes> list (new Attributes);
    // A null and an empty CString name the same entry, so the second set replaces the value: one
    // entry holding 2, also found by a null id.
    list->setAttribute (CString (nullptr), Variant (1), 0);
    list->setAttribute ("", Variant (2), 0);
    EXPECT_EQ (list->count (), 1);
    Variant value;
    EXPECT_TRUE (list->getAttribute (value, CString (nullptr)));
    EXPECT_EQ (value.getInt (), 2);
}

TEST_F (AttributesTest, MakeValidIDReplacesWhatIsNoLetterOrDigit)
{
    struct Case { const char* id; const char* expected; };
    // Every byte that is no ASCII letter or digit becomes its own underscore: "a.b c" gives
    // "a_b_c", and the two escaped bytes of the last case give two underscores.
    const Case cases[] = {{"Package:ID", "Package_ID"}, {"a.b c", "a_b_c"}, {"abc123", "abc123"}, {"", ""},
                          {"\xc3\xa9", "__"}};
    AutoPtr<Attributes> list (new Attributes);
    AutoPtr<PersistentAttributes> persistent (new PersistentAttributes);
    for (const auto& c : cases)
    {
        MutableCString id (c.id);
        list->makeValidID (id);
        EXPECT_STREQ (id.str (), c.expected) << c.id;
        MutableCString kept (c.id);
        // PersistentAttributes leaves ids as they are, since kept must equal the input in every
        // case.
        persistent->makeValidID (kept);
        EXPECT_STREQ (kept.str (), c.id);
    }
}

TEST_F (AttributesTest, FilterPassesListedOrUnlistedIds)
{
    static const CString rows[] = {"name", "gain"};
    struct Case { const CString* rows; int32 count; int32 mode; const char* id; bool accepted; };
    // With no rows, kPassListed lets nothing through and kBlockListed lets everything through;
    // matching is byte for byte, so "Gain" is not "gain". Mode 7 with an unlisted id is accepted.
    const Case cases[] = {
        {nullptr, 0, AttributeFilter::kPassListed, "name", false},     // no rows, mode 0: nothing passes
        {nullptr, 0, AttributeFilter::kBlockListed, "name", true},     // no rows, other mode: everything
        {rows, 2, AttributeFilter::kPassListed, "gain", true},
        {rows, 2, AttributeFilter::kPassListed, "Gain", false},        // byte for byte
        {rows, 2, AttributeFilter::kBlockListed, "gain", false},
        {rows, 2, 7, "other", true},
    };
    for (const auto& c : cases)
    {
        AutoPtr<AttributeFilter> filter (new AttributeFilter (c.rows, c.count, c.mode));
        EXPECT_EQ (filter->accepts (c.id), c.accepted) << c.id << " mode " << c.mode << " rows " << c.count;
        // The clone must carry the rows and the mode, since it has to give the same answer as the
        // filter it came from.
        AutoPtr<AttributeFilter> copy (static_cast<AttributeFilter*> (filter->clone ()));
        EXPECT_EQ (copy->accepts (c.id), c.accepted) << "clone of " << c.id;
    }
}

TEST_F (AttributesTest, AddFromKeepsEntriesAndSkipsFilteredIds)
{
    static const CString blocked[] = {"secret"};
    AutoPtr<AttributeFilter> filter (new AttributeFilter (blocked, 1, AttributeFilter::kBlockListed));
    AutoPtr<Attributes> source (new Attributes);
    AutoPtr<Probe> probe (new Probe (1));
    source->setAttribute ("a", Variant (1), 0);
    source->setAttribute ("secret", Variant (2), 0);
    source->setAttribute ("object", objectValue (probe), 0);
    AutoPtr<Attributes> target (new Attributes);
    target->setAttribute ("a", Variant (10), 0);
    target->setAttribute ("kept", Variant (3), 0);

    // "secret" is skipped by the block filter; "a", already in the target, keeps its place, and
    // "kept" stays, so only "object" is appended at the end.
    target->addFrom (*source, filter);
    EXPECT_EQ (idsOf (*target), (std::vector<std::string> {"a", "kept", "object"}));
    // The added object is shared: the AutoPtr's reference plus one held by the target, dropping
    // back to 1 after removeAll.
    EXPECT_EQ (refs (probe->asUnknown ()), 2u) << "added objects are shared";
    target->removeAll ();
    EXPECT_EQ (refs (probe->asUnknown ()), 1u);
}

TEST_F (AttributesTest, CopyFromClonesOwnedObjectsAndCopiesBorrowedPointers)
{
    AutoPtr<Probe> borrowed (new Probe (1));
    AutoPtr<Attributes> source (new Attributes);
    source->setAttribute ("owned", objectValue (new Probe (2)), IAttributeList::kAdopt);
    source->setAttribute ("borrowed", objectValue (borrowed), 0);
    source->setAttribute ("text", Variant (String ("t")), 0);
    AutoPtr<Attributes> copy (new Attributes);
    copy->setAttribute ("gone", Variant (1), 0);

    // copyFrom replaces the whole content, so "gone" disappears and the ids follow the source's
    // order.
    copy->copyFrom (*source);
    EXPECT_EQ (idsOf (*copy), (std::vector<std::string> {"owned", "borrowed", "text"}));
    Object* original = source->getObject ("owned", Probe::metaClass);
    Object* cloned = copy->getObject ("owned", Probe::metaClass);
    ASSERT_NE (cloned, nullptr);
    EXPECT_NE (cloned, original);
    EXPECT_TRUE (cloned->equals (*original));
    EXPECT_EQ (copy->getObject ("borrowed", Probe::metaClass), borrowed.get ());
    // The plain pointer is copied as a pointer and not retained; live 3 counts the borrowed Probe,
    // the adopted original and its clone in the copy.
    EXPECT_EQ (refs (borrowed->asUnknown ()), 1u) << "a borrowed pointer stays borrowed";
    EXPECT_EQ (Probe::live, 3);

    // Copying a list into itself must not empty it first, or the three entries would be lost.
    copy->copyFrom (*copy);     // copying from itself changes nothing
    EXPECT_EQ (copy->count (), 3);
}

TEST_F (AttributesTest, CloneIsAListOfTheSameClassWithClonedEntries)
{
    AutoPtr<PersistentAttributes> list (new PersistentAttributes);
    list->setAttribute ("Package:ID", objectValue (new Probe (5)), IAttributeList::kAdopt);
    // The clone keeps the class PersistentAttributes and clones the adopted Probe, so two Probes
    // exist and the two lists hold different pointers.
    AutoPtr<Object> copy (list->clone ());
    ASSERT_TRUE (copy->isClass (PersistentAttributes::metaClass));
    auto& copied = static_cast<PersistentAttributes&> (*copy);
    EXPECT_NE (copied.getObject ("Package:ID", Probe::metaClass), list->getObject ("Package:ID", Probe::metaClass));
    EXPECT_EQ (Probe::live, 2);
}

//------------------------------------------------------------------------------------------------------------------
// Queues
//------------------------------------------------------------------------------------------------------------------

TEST_F (AttributesTest, QueueReplacesAPlainValue)
{
    AutoPtr<Attributes> list (new Attributes);
    list->setAttribute ("items", Variant (3), 0);
    // Queueing under an id that holds a plain value replaces it with a queue: the list still has
    // one entry, and the queue holds only the new value.
    list->queueAttribute ("items", Variant (String ("a")), 0);
    auto* queue = list->getObject<AttributeQueue> ("items");
    ASSERT_NE (queue, nullptr);
    EXPECT_EQ (queue->count (), 1);
    EXPECT_EQ (list->count (), 1);
}

TEST_F (AttributesTest, QueuedValuesComeBackInOrderAndTheQueueStays)
{
    AutoPtr<Attributes> list (new Attributes);
    list->queueAttribute ("items", Variant (1), 0);
    list->queueAttribute ("items", Variant (String ("two")), 0);
    list->queueAttribute ("items", Variant (3.0), 0);

    Variant value;
    // Values come out first in, first out, and each keeps its type: int, then string, then float.
    ASSERT_TRUE (list->unqueueAttribute ("items", value));
    EXPECT_EQ (value.getInt (), 1);
    ASSERT_TRUE (list->unqueueAttribute ("items", value));
    // The unqueued string is shared, so value keeps the text alive after its entry is gone from
    // the queue.
    EXPECT_TRUE (value.isShared ()) << "a string comes out with a reference of its own";
    EXPECT_EQ (String (value.getString ()), "two");
    ASSERT_TRUE (list->unqueueAttribute ("items", value));
    EXPECT_EQ (value.getFloat (), 3.0);
    // An empty queue answers false, yet the queue itself stays under "items", as the next check
    // shows.
    EXPECT_FALSE (list->unqueueAttribute ("items", value));

    auto* queue = list->getObject<AttributeQueue> ("items");
    ASSERT_NE (queue, nullptr);
    EXPECT_TRUE (queue->isEmpty ());

    // the read position is kept: a value queued later comes out next
    list->queueAttribute ("items", Variant (4), 0);
    ASSERT_TRUE (list->unqueueAttribute ("items", value));
    EXPECT_EQ (value.getInt (), 4);
    EXPECT_FALSE (list->unqueueAttribute ("absent", value));
}

TEST_F (AttributesTest, UnqueuedObjectsComeWithOneReferenceForTheCaller)
{
    struct Case { const char* name; int32 flags; };
    const Case cases[] = {{"plain", 0}, {"shared", IAttributeList::kShare}, {"cloned", IAttributeList::kClone}};
    for (const auto& c : cases)
    {
        AutoPtr<Probe> probe (new Probe (1));
        AutoPtr<Attributes> list (new Attributes);
        list->queueAttribute ("items", objectValue (probe), c.flags);
        Variant value;
        ASSERT_TRUE (list->unqueueAttribute ("items", value)) << c.name;
        EXPECT_FALSE (value.isShared ()) << c.name;
        IUnknown* object = value.getObject ();
        ASSERT_NE (object, nullptr) << c.name;
        // A clone has no other owner, so the caller's reference is its only one (1); for plain and
        // shared, the Probe's AutoPtr adds one (2).
        const uint32 expected = c.flags == IAttributeList::kClone ? 1 : 2;
        EXPECT_EQ (refs (object), expected) << c.name;
        // The Variant is not shared, so clearing it would release nothing: the caller must drop
        // the reference it was handed.
        object->release ();
        // Back to 1 in every case, so the queue kept no reference after handing the value out.
        EXPECT_EQ (refs (probe->asUnknown ()), 1u) << c.name;
    }
}

TEST_F (AttributesTest, ClonedQueueReadsItsEntriesFromTheFront)
{
    AutoPtr<AttributeQueue> queue (new AttributeQueue);
    for (int i = 1; i <= 3; i++)
    {
        Attribute* entry = new Attribute;
        entry->setValue (Variant (i), 0);
        queue->add (entry);
    }
    AutoPtr<Attribute> first (queue->unqueueFirst ());
    ASSERT_NE (first.get (), nullptr);
    EXPECT_EQ (first->getValue ().getInt (), 1);

    // The clone starts at the original's read position, so both give 2 next and then read on
    // independently.
    AutoPtr<AttributeQueue> copy (static_cast<AttributeQueue*> (queue->clone ()));
    // The clone is expected to have a grow step of 5.
    EXPECT_EQ (copy->getGrowStep (), 5);
    AutoPtr<Attribute> fromCopy (copy->unqueueFirst ());
    ASSERT_NE (fromCopy.get (), nullptr);
    EXPECT_EQ (fromCopy->getValue ().getInt (), 2);
    AutoPtr<Attribute> fromOriginal (queue->unqueueFirst ());
    EXPECT_EQ (fromOriginal->getValue ().getInt (), 2);
}

TEST_F (AttributesTest, QueueDropsObjectsThatAreNoAttributes)
{
    AutoPtr<AttributeQueue> queue (new AttributeQueue);
    // A Probe is no Attribute; unqueueFirst skips past it, and live 0 shows it was destroyed by
    // the time entry 2 came back.
    queue->add (new Probe (1));
    Attribute* entry = new Attribute;
    entry->setValue (Variant (2), 0);
    queue->add (entry);
    AutoPtr<Attribute> taken (queue->unqueueFirst ());
    ASSERT_NE (taken.get (), nullptr);
    EXPECT_EQ (taken->getValue ().getInt (), 2);
    EXPECT_EQ (Probe::live, 0);
}

TEST_F (AttributesTest, UnqueueObjectSkipsAndReleasesOtherValues)
{
    AutoPtr<Attributes> list (new Attributes);
    list->queueAttribute ("items", Variant (String ("text")), 0);
    list->queueAttribute ("items", objectValue (new AttributeFilter), IAttributeList::kAdopt);
    list->queueAttribute ("items", objectValue (new Probe (2)), IAttributeList::kAdopt);
    list->queueAttribute ("items", objectValue (new Probe (3)), IAttributeList::kAdopt);

    // unqueueObject skips and releases the string and the AttributeFilter in front of the first
    // Probe, and returns that Probe carrying the caller's reference, which the AutoPtr takes over.
    AutoPtr<Probe> probe (list->unqueueObject<Probe> ("items"));
    ASSERT_NE (probe.get (), nullptr);
    EXPECT_EQ (probe->value, 2);
    EXPECT_EQ (refs (probe->asUnknown ()), 1u) << "the caller holds the only reference";
    // The Probe in hand and Probe 3, still queued, are the only two left.
    EXPECT_EQ (Probe::live, 2);
    // As above, the returned pointer already carries the caller's reference, so it is handed over
    // with adopt.
    probe = adopt (list->unqueueObject<Probe> ("items"));
    EXPECT_EQ (probe->value, 3);
    // The queue is drained, so the next call finds no Probe and returns null.
    EXPECT_EQ (list->unqueueObject<Probe> ("items"), nullptr);
}

TEST_F (AttributesTest, QueueIteratorYieldsNullForOtherClassesWithoutStopping)
{
    AutoPtr<Attributes> list (new Attributes);
    // No iterator for an absent id or for an id whose value is no queue.
    EXPECT_EQ (list->newQueueIterator ("items", &Probe::metaClass), nullptr);
    list->setAttribute ("plain", Variant (1), 0);
    EXPECT_EQ (list->newQueueIterator ("plain", &Probe::metaClass), nullptr);

    list->queueAttribute ("items", objectValue (new Probe (1)), IAttributeList::kAdopt);
    list->queueAttribute ("items", Variant (2), 0);
    list->queueAttribute ("items", objectValue (new Probe (3)), IAttributeList::kAdopt);
    AutoPtr<Iterator> iterator (list->newQueueIterator ("items", &Probe::metaClass));
    ASSERT_NE (iterator.get (), nullptr);
    std::vector<int> seen;
    // An entry of another class yields null without ending the walk, so done() and not a null from
    // next() decides when to stop.
    while (!iterator->done ())
    {
        Object* object = iterator->next ();
        // 0 marks a position that yielded null, so the expected {1, 0, 3} pins where the integer
        // sat in the queue.
        seen.push_back (object ? static_cast<Probe*> (object)->value : 0);
    }
    EXPECT_EQ (seen, (std::vector<int> {1, 0, 3}));

    AutoPtr<Iterator> noClass (list->newQueueIterator ("items", nullptr));
    // A null class matches no entry, so next() yields null but the iterator is not done.
    EXPECT_EQ (noClass->next (), nullptr) << "a null class matches no entry";
    EXPECT_FALSE (noClass->done ());

    // the iterator keeps the queue alive when the list lets go of it first
    list->removeAll ();
    // The walk above left the iterator past the end, so the first previous() yields null and the
    // second reaches Probe 3, read after removeAll dropped the list's hold on the queue.
    EXPECT_EQ (iterator->previous (), nullptr) << "past the end once";
    Object* last = iterator->previous ();
    ASSERT_NE (last, nullptr);
    EXPECT_EQ (static_cast<Probe*> (last)->value, 3);
}

//------------------------------------------------------------------------------------------------------------------
// Objects stored as their state
//------------------------------------------------------------------------------------------------------------------

TEST_F (AttributesTest, StoreObjectKeepsACloneOrTheSavedState)
{
    AutoPtr<Probe> probe (new Probe (9));
    AutoPtr<Attributes> list (new Attributes);

    // true stores a clone, so the entry holds a new Probe and not the given one.
    EXPECT_TRUE (list->storeObject ("clone", probe, true));
    Object* clone = list->getObject ("clone", Probe::metaClass);
    ASSERT_NE (clone, nullptr);
    EXPECT_NE (clone, probe.get ());

    // false stores an Attributes list filled by Probe::save, holding "value" 9.
    EXPECT_TRUE (list->storeObject ("state", probe, false));
    auto* state = list->getObject<Attributes> ("state");
    ASSERT_NE (state, nullptr);
    Variant value;
    EXPECT_TRUE (state->getAttribute (value, "value"));
    EXPECT_EQ (value.getInt (), 9);

    probe->failSave = true;
    // A failed save answers false and adds no entry; a null object answers false as well.
    EXPECT_FALSE (list->storeObject ("failed", probe, false));
    EXPECT_FALSE (list->contains ("failed"));
    EXPECT_FALSE (list->storeObject ("null", nullptr, true));
}

TEST_F (AttributesTest, RestoreObjectLoadsFromAStateListOrAnObjectOfItsClass)
{
    AutoPtr<Probe> source (new Probe (4));
    AutoPtr<Attributes> list (new Attributes);
    list->storeObject ("state", source, false);
    list->storeObject ("clone", source, true);
    list->setAttribute ("number", Variant (1), 0);
    list->setAttribute ("other", objectValue (new AttributeFilter), IAttributeList::kAdopt);

    struct Case { const char* id; bool restored; };
    // A state list or a stored Probe restores value 4; a number, an object of another class, or a
    // missing id answers false and leaves target at 0.
    const Case cases[] = {{"state", true}, {"clone", true}, {"number", false}, {"other", false}, {"absent", false}};
    for (const auto& c : cases)
    {
        // Lives on the stack, so it leaves live at zero by the end of each iteration.
        Probe target (0);
        EXPECT_EQ (list->restoreObject (c.id, target), c.restored) << c.id;
        EXPECT_EQ (target.value, c.restored ? 4 : 0) << c.id;
    }
}

TEST_F (AttributesTest, GetStringGivesTextsOfEveryKind)
{
    AutoPtr<Attributes> list (new Attributes);
    list->setAttribute ("int", Variant (12), 0);
    list->setAttribute ("object", objectValue (new Probe (5)), IAttributeList::kAdopt);
    list->setAttribute ("silent", objectValue (new AttributeFilter), IAttributeList::kAdopt);
    struct Case { const char* id; bool found; const char* text; };
    // An integer is formatted as text, a Probe goes through its toString, and an AttributeFilter
    // gives false with empty text.
    const Case cases[] = {{"int", true, "12"}, {"object", true, "5"}, {"silent", false, ""}};
    for (const auto& c : cases)
    {
        MutableCString text;
        EXPECT_EQ (list->getCString (c.id, text), c.found) << c.id;
        EXPECT_STREQ (text.str (), c.text) << c.id;
    }
}

//------------------------------------------------------------------------------------------------------------------
// Persistence of the lists themselves
//------------------------------------------------------------------------------------------------------------------

TEST_F (AttributesTest, AttributesSaveAndLoadEntryForEntry)
{
    AutoPtr<Attributes> list (new Attributes);
    list->setAttribute ("a", Variant (1), 0);
    list->setAttribute ("p", objectValue (new Probe (2)), IAttributeList::kAdopt);
    AutoPtr<Attributes> archive (new Attributes);
    archive->setAttribute ("stale", Variant (0), 0);
    // Saving into a list replaces what it held, so "stale" is gone and the archive has exactly the
    // source's ids in order.
    EXPECT_TRUE (list->save (Storage (*archive)));
    EXPECT_EQ (idsOf (*archive), (std::vector<std::string> {"a", "p"}));

    AutoPtr<Attributes> loaded (new Attributes);
    EXPECT_TRUE (loaded->load (Storage (*archive)));
    EXPECT_EQ (idsOf (*loaded), (std::vector<std::string> {"a", "p"}));
    // Three Probes exist, so save and load together made two more Probes beyond the original
    // rather than passing it along.
    EXPECT_EQ (Probe::live, 3);
}

TEST_F (AttributesTest, PersistentAttributesQueueTheirEntriesAndKeepAnyId)
{
    AutoPtr<PersistentAttributes> list (new PersistentAttributes);
    list->setAttribute ("Package:ID", Variant (String ("com.orvantix.yvm")), 0);
    list->setAttribute ("count", Variant (3), 0);
    list->setAttribute ("probe", objectValue (new Probe (6)), IAttributeList::kAdopt);

    AutoPtr<Attributes> archive (new Attributes);
    EXPECT_TRUE (list->save (Storage (*archive)));
    // All entries go into one queue under the empty id, keeping whatever ids they had, including
    // "Package:ID".
    EXPECT_EQ (idsOf (*archive), (std::vector<std::string> {""}));
    auto* queue = archive->getObject<AttributeQueue> ("");
    ASSERT_NE (queue, nullptr);
    EXPECT_EQ (queue->count (), 3);

    // each queued Attribute persists as "id" and "value"
    AutoPtr<Attributes> entryState (new Attributes);
    // Two levels: the queue's item is an Attribute whose value is the object of the saved
    // Attribute for the first entry.
    Attribute* first = static_cast<Attribute*> (
        Object::unknownCast (static_cast<Attribute*> (queue->at (0))->getValue ().getObject ()));
    ASSERT_NE (first, nullptr);
    first->save (Storage (*entryState));
    String id;
    EXPECT_TRUE (entryState->getString ("id", id));
    EXPECT_EQ (id, "Package:ID");

    AutoPtr<PersistentAttributes> loaded (new PersistentAttributes);
    loaded->setAttribute ("stale", Variant (0), 0);
    // Loading replaces "stale" and restores the ids in their saved order.
    EXPECT_TRUE (loaded->load (Storage (*archive)));
    EXPECT_EQ (idsOf (*loaded), (std::vector<std::string> {"Package:ID", "count", "probe"}));
    EXPECT_EQ (loaded->getObject ("probe", Probe::metaClass), list->getObject ("probe", Probe::metaClass))
        << "the loaded list shares the object of the entry it read";
    // Dropping the archive and the source list leaves loaded's entry still holding Probe 6, so the
    // loaded list took a reference of its own.
    archive.release ();
    list.release ();
    ASSERT_NE (loaded->getObject ("probe", Probe::metaClass), nullptr);
    EXPECT_EQ (static_cast<Probe*> (loaded->getObject ("probe", Probe::metaClass))->value, 6);
}

TEST_F (AttributesTest, AttributeSavesAndLoadsIdAndValue)
{
    Attribute entry (GetConstantCString ("n\xc3\xa4me"));      // ids keep bytes beyond ASCII
    entry.setValue (Variant (String ("v")), 0);
    AutoPtr<Attributes> state (new Attributes);
    // An Attribute saves its id and its value, and loading them back gives the same bytes and the
    // same text.
    EXPECT_TRUE (entry.save (Storage (*state)));
    Attribute loaded;
    EXPECT_TRUE (loaded.load (Storage (*state)));
    EXPECT_STREQ (loaded.getID ().str (), "n\xc3\xa4me");
    EXPECT_EQ (String (loaded.getValue ().getString ()), "v");
}

//------------------------------------------------------------------------------------------------------------------
// Containers and owners that keep plain pointers in the lists they save into
//------------------------------------------------------------------------------------------------------------------

std::vector<int> valuesOf (const Container& container)
{
    // Iterates until next() yields null and casts every item to Probe, so it only suits containers
    // holding nothing but Probes.
    std::vector<int> values;
    AutoPtr<Iterator> iterator (container.newIterator ());
    while (Object* object = iterator->next ())
        values.push_back (static_cast<Probe*> (object)->value);
    return values;
}

TEST_F (AttributesTest, ContainerSavesCountAndBorrowedItems)
{
    AutoPtr<ObjectArray> array (new ObjectArray);
    array->setOwnsObjects (true);
    for (int i = 1; i <= 3; i++)
        array->add (new Probe (i));
    {
        AutoPtr<Attributes> list (new Attributes);
        // The save writes "count" and an "items" queue whose values are not shared, so the items'
        // counts stay at 1.
        EXPECT_TRUE (ContainerStorage::save (*array, Storage (*list)));
        Variant count;
        list->getAttribute (count, "count");
        EXPECT_EQ (count.getInt (), 3);
        auto* queue = list->getObject<AttributeQueue> ("items");
        ASSERT_NE (queue, nullptr);
        ASSERT_EQ (queue->count (), 3);
        for (int32 i = 0; i < 3; i++)
            EXPECT_FALSE (static_cast<Attribute*> (queue->at (i))->getValue ().isShared ()) << i;
        EXPECT_EQ (refs (array->at (0)->asUnknown ()), 1u);
    }   // the list goes first and releases nothing of the array's
    EXPECT_EQ (valuesOf (*array), (std::vector<int> {1, 2, 3}));
}

TEST_F (AttributesTest, ContainerLoadsOwnedItemsUntilTheFirstValueThatIsNoObject)
{
    AutoPtr<Attributes> list (new Attributes);
    list->queueAttribute ("items", objectValue (new Probe (1)), IAttributeList::kAdopt);
    list->queueAttribute ("items", objectValue (new Probe (2)), IAttributeList::kAdopt);
    list->queueAttribute ("items", Variant (static_cast<IUnknown*> (new PlainUnknown)), IAttributeList::kAdopt);
    list->queueAttribute ("items", objectValue (new Probe (3)), IAttributeList::kAdopt);
    // The integer stops the load; the PlainUnknown before it does not stop it, yet it is not
    // added, since only 1, 2 and 3 arrive.
    list->queueAttribute ("items", Variant (4), 0);
    list->queueAttribute ("items", objectValue (new Probe (5)), IAttributeList::kAdopt);

    AutoPtr<ObjectList> loaded (new ObjectList);
    EXPECT_TRUE (ContainerStorage::load (*loaded, Storage (*list)));
    EXPECT_TRUE (loaded->ownsObjects ());
    EXPECT_EQ (valuesOf (*loaded), (std::vector<int> {1, 2, 3}));
    EXPECT_EQ (refs (loaded->at (0)->asUnknown ()), 1u) << "the container holds the only reference";
    // Probes 1 to 3 are in the container, each with count 1, and Probe 5 is still queued behind
    // the stop, making 4.
    EXPECT_EQ (Probe::live, 4) << "the item after the stop stays queued";
}

TEST_F (AttributesTest, ContainerLoadedFromAnotherContainersSaveSharesItsItems)
{
    AutoPtr<ObjectArray> array (new ObjectArray);
    array->setOwnsObjects (true);
    for (int i = 1; i <= 2; i++)
        array->add (new Probe (i));
    AutoPtr<Attributes> list (new Attributes);
    ContainerStorage::save (*array, Storage (*list));
    AutoPtr<ObjectArray> loaded (new ObjectArray);
    ContainerStorage::load (*loaded, Storage (*list));
    EXPECT_EQ (valuesOf (*loaded), (std::vector<int> {1, 2}));
    // Each loaded item is shared, so Probe 2 has one reference from the array and one from the
    // loaded copy.
    EXPECT_EQ (refs (array->at (1)->asUnknown ()), 2u);
    array.release ();       // each owner releases its own reference
    // Releasing the array drops only its own references; the loaded array keeps its items alive.
    EXPECT_EQ (valuesOf (*loaded), (std::vector<int> {1, 2}));
}

TEST_F (AttributesTest, QueueObjectsAndUnqueueObjectsMoveAContainer)
{
    AutoPtr<ObjectArray> array (new ObjectArray);
    array->setOwnsObjects (true);
    for (int i = 1; i <= 3; i++)
        array->add (new Probe (i));
    AutoPtr<Attributes> list (new Attributes);
    // kClone queues copies, so releasing the array right after destroys the originals.
    list->queueObjects ("items", *array, IAttributeList::kClone);
    array.release ();
    AutoPtr<ObjectList> moved (new ObjectList);
    list->unqueueObjects ("items", *moved, Probe::metaClass);
    EXPECT_TRUE (moved->ownsObjects ());
    EXPECT_EQ (valuesOf (*moved), (std::vector<int> {1, 2, 3}));
    // Only the three clones are left, now owned by the moved list.
    EXPECT_EQ (Probe::live, 3);
}

// An owner that writes a list it owns as a plain pointer, the way settings sections write their values.
class Owner : public Object
{
public:
    Owner () : values (new Attributes) {}
    bool save (const Storage& storage) const override
    {
        // Flag 0 with an unshared Variant writes values as a plain pointer, so the archive takes
        // no reference to it.
        return storage.getAttributes ().setAttribute ("Attributes", Variant (values->asUnknown ()), 0);
    }
    AutoPtr<Attributes> values;
};

TEST_F (AttributesTest, OwnerOutlivesTheListItSavedItsMembersInto)
{
    AutoPtr<Owner> owner (new Owner);
    owner->values->setAttribute ("p", objectValue (new Probe (1)), IAttributeList::kAdopt);
    {
        AutoPtr<Attributes> archive (new Attributes);
        owner->save (Storage (*archive));
        EXPECT_EQ (archive->getObject<Attributes> ("Attributes"), owner->values.get ());
        // The archive holds the same pointer, but the count stays 1, so destroying the archive
        // leaves values and its Probe intact.
        EXPECT_EQ (refs (owner->values->asUnknown ()), 1u);
    }
    EXPECT_EQ (owner->values->count (), 1);
    EXPECT_EQ (Probe::live, 1);
}

//------------------------------------------------------------------------------------------------------------------
// Scripts, interfaces and class registration
//------------------------------------------------------------------------------------------------------------------

TEST_F (AttributesTest, ScriptsGetAndSetAttributes)
{
    AutoPtr<Attributes> list (new Attributes);
    AutoPtr<Probe> probe (new Probe (1));
    Variant result;
    Message set ("setAttribute", Variant (String ("who")), objectValue (probe));
    // The script setAttribute returns 1; the message's argument and the new entry each hold a
    // reference, making 3 with the AutoPtr.
    EXPECT_TRUE (list->invokeMethod (result, set));
    EXPECT_EQ (result.getInt (), 1);
    EXPECT_EQ (refs (probe->asUnknown ()), 3u) << "the message and the list each hold one";

    Message get ("getAttribute", Variant (String ("who")));
    EXPECT_TRUE (list->invokeMethod (result, get));
    EXPECT_EQ (Object::unknownCast (result.getObject ()), probe.get ());
    result.clear ();

    // A numeric id is turned into its text, so id 7 is read back through the property "7".
    Message byNumber ("setAttribute", Variant (7), Variant (8));
    list->invokeMethod (result, byNumber);
    EXPECT_TRUE (list->getProperty (result, MemberID ("7")));
    EXPECT_EQ (result.getInt (), 8);

    // Properties read and write entries: setting "gain" creates it, and a missing id answers
    // false.
    EXPECT_TRUE (list->setProperty (MemberID ("gain"), Variant (0.5)));
    EXPECT_TRUE (list->getProperty (result, MemberID ("gain")));
    EXPECT_EQ (result.getFloat (), 0.5);
    EXPECT_FALSE (list->getProperty (result, MemberID ("absent")));

    Message unknown ("frobnicate");
    EXPECT_FALSE (list->invokeMethod (result, unknown));
}

TEST_F (AttributesTest, CreateInstanceMakesListsOnly)
{
    AutoPtr<Attributes> list (new Attributes);
    // Preset to a non-null value so the null check after the failed call proves the out pointer
    // was written.
    void* made = reinterpret_cast<void*> (1);
    EXPECT_EQ (list->createInstance (Attributes::metaClass.getUID (), IAttributeList::iid, &made), kResultOk);
    ASSERT_NE (made, nullptr);
    auto* created = static_cast<IAttributeList*> (made);
    EXPECT_TRUE (created->isEmpty ());
    // The new list has exactly one reference, which belongs to the caller and is released at the
    // next line.
    EXPECT_EQ (refs (created), 1u) << "the caller holds exactly what queryInterface gave";
    created->release ();

    made = reinterpret_cast<void*> (1);
    // A class that is no attribute list answers kNoInterface and sets the out pointer to null.
    EXPECT_EQ (list->createInstance (Probe::metaClass.getUID (), IAttributeList::iid, &made), kNoInterface);
    EXPECT_EQ (made, nullptr);

    void* asked = nullptr;
    EXPECT_EQ (list->queryInterface (IClassAllocator::iid, &asked), kResultOk);
    // IClassAllocator is answered by the list itself, through its IAttributeList pointer; that
    // adds a reference, which the next line gives back.
    EXPECT_EQ (asked, static_cast<void*> (static_cast<IAttributeList*> (list.get ())));
    list->release ();
    EXPECT_EQ (list->queryInterface (IAttributeFilter::iid, &asked), kNoInterface);
}

TEST_F (AttributesTest, ClassesAreRegisteredByName)
{
    MetaClassRegistry& registry = Kernel::instance ().getClassRegistry ();
    for (const char* name : {"AttributeQueue", "Attribute", "Attributes", "PersistentAttributes"})
    {
        // Each name must create an object whose raw class name matches it exactly.
        AutoPtr<Object> object (registry.createObject (name));
        ASSERT_NE (object.get (), nullptr) << name;
        EXPECT_STREQ (object->myClass ().getRawClassName (), name);
    }
    // AttributeFilter and Storage are kept out of the registry, so looking them up by name finds
    // nothing.
    EXPECT_EQ (registry.findType ("AttributeFilter"), nullptr) << "hidden";
    EXPECT_EQ (registry.findType ("Storage"), nullptr) << "hidden";
    EXPECT_TRUE (PersistentAttributes::metaClass.isSubclassOf (Attributes::metaClass));
    EXPECT_TRUE (AttributeQueue::metaClass.isSubclassOf (ObjectArray::metaClass));
    // The class id of Attributes is fixed, so data that names it keeps resolving to this class.
    EXPECT_EQ (UID (Attributes::metaClass.getUID ()), UID (uidFromText ("{138ed4e7-1786-4a9d-a0ef-d76fba49b4da}")));
}

} // namespace
} // namespace Tyx
