/*
 * Checks ObjectArray, ObjectList and LinkableList against one shared contract by running
 * parameterized tests over a factory for each kind, then covers what is particular to each kind.
 * Elements are Number objects that compare by value and count the instances alive in a static
 * counter; the fixture's TearDown requires that counter to be back at zero, so a leak or a double
 * release fails the test. Owning containers release their elements in removeAll and when they are
 * destroyed; containers holding stack objects are not made owning. Later tests cover script calls
 * by name, iterators whose elements or whose list go away, and how the classes are registered.
 */
#include "core/containers/LinkableList.h"
#include "core/containers/ObjectArray.h"
#include "core/containers/ObjectList.h"
#include "core/kernel/Kernel.h"
#include "core/objects/Message.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tyx {
namespace {

// An element ordered and compared by value; counts live instances so that ownership mistakes show.
class Number : public Linkable
{
public:
    // Raised by both constructors and lowered by the destructor, so it counts the Numbers alive at
    // this moment across all tests.
    static int live;

    explicit Number (int value = 0) : value (value) { live++; }
    // Used by clone, so copies made through clone and copyFrom count in live as well.
    Number (const Number& other) : Linkable (other), value (other.value) { live++; }
    ~Number () override { live--; }

    // Assumes the other object is a Number and answers -1, 0 or 1 by value.
    int32 compare (const Object& other) const override
    {
        int o = static_cast<const Number&> (other).value;
        return value < o ? -1 : value > o ? 1 : 0;
    }
    // Accepts any object that can cast to Linkable, then compares it as a Number, so equality goes
    // by value and not by identity.
    bool equals (const Object& other) const override
    {
        return other.canCast (Linkable::metaClass) && compare (other) == 0;
    }
    // Writes the value in decimal and ignores the second argument.
    bool toString (String& text, int32) const override
    {
        text = String (std::to_string (value).c_str ());
        return true;
    }
    Object* clone () const override { return new Number (*this); }

    int value;
};
int Number::live = 0;

// Gives -1 for null, so an exhausted iterator shows up in a list of values.
int valueOf (Object* object)
{
    return object ? static_cast<Number*> (object)->value : -1;
}

// Walks a fresh iterator until next returns null, collecting the values in container order.
std::vector<int> values (const Container& container)
{
    std::vector<int> result;
    AutoPtr<Iterator> iterator (container.newIterator ());
    while (Object* object = iterator->next ())
        result.push_back (valueOf (object));
    return result;
}

// Each container kind behind one factory, so the shared contract runs over all three.
struct Kind
{
    const char* name;
    // Returns a new, empty container that the caller takes over.
    std::function<Container*()> make;
};

// Test listings name the kind rather than dumping its bytes.
void PrintTo (const Kind& kind, std::ostream* out)
{
    *out << kind.name;
}

// One entry per container kind; each name doubles as the test name suffix.
const Kind kinds[] = {
    {"ObjectArray", [] { return static_cast<Container*> (new ObjectArray); }},
    {"ObjectList", [] { return static_cast<Container*> (new ObjectList); }},
    {"LinkableList", [] { return static_cast<Container*> (new LinkableList); }},
};

class ContainerKinds : public ::testing::TestWithParam<Kind>
{
protected:
    // Runs after each parameterized test, once the test's containers are gone.
    void TearDown () override { EXPECT_EQ (Number::live, 0) << "objects leaked or released twice"; }
};

// The lambda names each instance after its kind, so a failure reads as, for example,
// All/ContainerKinds.AddsSortedAfterEqualElements/ObjectList.
INSTANTIATE_TEST_SUITE_P (All, ContainerKinds, ::testing::ValuesIn (kinds),
                          [] (const auto& info) { return std::string (info.param.name); });

// An element equal to existing ones goes after them: adding 3 to {1, 3} gives {1, 3, 3} with the
// new element at index 2, not 1.
TEST_P (ContainerKinds, AddsSortedAfterEqualElements)
{
    struct Case { std::vector<int> initial; int added; std::vector<int> expected; int32 index; };
    const Case cases[] = {
        {{1, 3}, 2, {1, 2, 3}, 1},
        {{1, 3}, 3, {1, 3, 3}, 2},      // after the equal element: insertion order is kept
        {{1, 3}, 4, {1, 3, 4}, 2},
        {{1, 3}, 0, {0, 1, 3}, 0},
        {{}, 5, {5}, 0},
    };
    for (const auto& c : cases)
    {
        AutoPtr<Container> container (GetParam ().make ());
        // Owning, so every case's Numbers are freed with its container before the next case.
        container->setOwnsObjects (true);
        for (int v : c.initial)
            ASSERT_TRUE (container->add (new Number (v)));
        Number* added = new Number (c.added);
        ASSERT_TRUE (container->addSorted (added));
        EXPECT_EQ (values (*container), c.expected) << "adding " << c.added;
        EXPECT_EQ (container->indexOf (added), c.index) << "adding " << c.added;
    }
}

// indexOfEqual and findEqual match by equals, so a separate Number(2) finds the stored one at
// index 1, while indexOf matches pointers only and misses the probe. at answers null outside
// 0..count-1, and add and addSorted both refuse null.
TEST_P (ContainerKinds, FindsByEqualityAndIdentity)
{
    AutoPtr<Container> container (GetParam ().make ());
    container->setOwnsObjects (true);
    Number* two = new Number (2);
    container->add (new Number (1));
    container->add (two);
    Number probe (2);
    EXPECT_EQ (container->indexOfEqual (probe), 1);
    EXPECT_EQ (container->findEqual (probe), two);
    EXPECT_EQ (container->indexOf (&probe), -1);
    EXPECT_EQ (container->indexOf (two), 1);
    EXPECT_EQ (container->at (1), two);
    EXPECT_EQ (container->at (2), nullptr);
    EXPECT_EQ (container->at (-1), nullptr);
    EXPECT_EQ (container->count (), 2);
    EXPECT_FALSE (container->add (nullptr));
    EXPECT_FALSE (container->addSorted (nullptr));
}

// remove hands the reference back without releasing it, and a second remove of the same element
// fails; removeAll releases what remains because the container owns it.
TEST_P (ContainerKinds, RemoveNeverReleasesAndRemoveAllReleasesWhenOwning)
{
    AutoPtr<Container> container (GetParam ().make ());
    container->setOwnsObjects (true);
    Number* kept = new Number (7);
    container->add (new Number (1));
    container->add (kept);
    EXPECT_TRUE (container->remove (kept));
    EXPECT_FALSE (container->remove (kept));
    EXPECT_EQ (kept->getRetainCount (), 1);     // the reference came back to the caller
    EXPECT_EQ (values (*container), std::vector<int> ({1}));
    container->removeAll ();
    EXPECT_TRUE (container->isEmpty ());
    // Only kept is still alive: removeAll released the Number 1.
    EXPECT_EQ (Number::live, 1);
    // Frees kept so that TearDown sees zero.
    kept->release ();
}

// Two iterators stand on the element that gets removed; both must continue with the element after
// it and never read the freed one.
TEST_P (ContainerKinds, RemovingTheCurrentElementMovesEveryLiveIteratorOn)
{
    // Array iterators walk by index, so this contract does not apply to them.
    if (std::string (GetParam ().name) == "ObjectArray")
        GTEST_SKIP () << "arrays walk by index";
    AutoPtr<Container> container (GetParam ().make ());
    container->setOwnsObjects (true);
    Number* numbers[4];
    for (int i = 0; i < 4; i++)
        container->add (numbers[i] = new Number (i));

    AutoPtr<Iterator> first (container->newIterator ());
    AutoPtr<Iterator> second (container->newIterator ());
    EXPECT_EQ (valueOf (first->next ()), 0);
    EXPECT_EQ (valueOf (second->next ()), 0);   // both stand on 1 now
    ASSERT_TRUE (container->remove (numbers[1]));
    numbers[1]->release ();                     // freed: neither iterator may read it
    // Both iterators moved past the removed 1 onto 2 when it was removed.
    EXPECT_EQ (valueOf (first->next ()), 2);
    EXPECT_EQ (valueOf (second->next ()), 2);
    EXPECT_EQ (valueOf (first->next ()), 3);
    EXPECT_TRUE (first->done ());

    // Emptying the list leaves the second iterator done, with next answering null.
    container->removeAll ();
    EXPECT_TRUE (second->done ());
    EXPECT_EQ (second->next (), nullptr);
}

// Once the container's last reference is released, the iterator reports done and returns null,
// even after first() restarts it.
TEST_P (ContainerKinds, IteratorsOutliveTheirList)
{
    if (std::string (GetParam ().name) == "ObjectArray")
        GTEST_SKIP () << "arrays walk by index";
    Container* container = GetParam ().make ();
    container->setOwnsObjects (true);
    container->add (new Number (1));
    AutoPtr<Iterator> iterator (container->newIterator ());
    container->release ();
    EXPECT_TRUE (iterator->done ());
    EXPECT_EQ (iterator->next (), nullptr);
    iterator->first ();
    EXPECT_EQ (iterator->next (), nullptr);
}

// copyFrom clones each element (the copy's first element is a different pointer) and takes the
// owns flag, so four Numbers live and each container frees its own two.
TEST_P (ContainerKinds, CopyFromClonesAndTakesTheOwnsFlag)
{
    AutoPtr<Container> source (GetParam ().make ());
    source->setOwnsObjects (true);
    source->add (new Number (4));
    source->add (new Number (5));
    AutoPtr<Container> copy (GetParam ().make ());
    copy->copyFrom (*source);
    EXPECT_TRUE (copy->ownsObjects ());
    EXPECT_EQ (values (*copy), std::vector<int> ({4, 5}));
    EXPECT_NE (copy->at (0), source->at (0));
    EXPECT_EQ (Number::live, 4);
}

TEST_P (ContainerKinds, AnswersScriptCalls)
{
    AutoPtr<Container> container (GetParam ().make ());
    container->setOwnsObjects (true);
    container->add (new Number (10));
    Number* twenty = new Number (20);
    container->add (twenty);

    Variant count;
    ASSERT_TRUE (container->getProperty (count, "count"));
    EXPECT_EQ (count.getInt (), 2);

    struct Case { const char* method; Variant argument; Object* expected; };
    const Case cases[] = {
        {"at", Variant (int32 (1)), twenty},
        {"at", Variant (1.9), twenty},      // truncated
        {"at", Variant (int32 (5)), nullptr},
        {"at", Variant (-0.5), container->at (0)},                  // truncated toward zero
        {"at", Variant (int64 (1) << 40), nullptr},                 // no index: nothing, not element 0
        {"at", Variant (std::nan ("")), nullptr},
        {"at", Variant (1e300), nullptr},
        {"at", Variant (-1e300), nullptr},
        {"at", Variant (4294967297.0), nullptr},                    // would wrap to 1
        {"findEqual", Variant (String ("20"), true), twenty},
        {"findEqual", Variant (String ("21"), true), nullptr},
        {"findEqual", Variant (), nullptr},
    };
    for (const auto& c : cases)
    {
        AutoPtr<Message> call (new Message (c.method, c.argument));
        Variant result;
        ASSERT_TRUE (container->invokeMethod (result, *call)) << c.method;
        // Compares objects by identity after casting the result back from the variant.
        EXPECT_EQ (Object::unknownCast (result.getObject ()), c.expected) << c.method;
    }

    // A newIterator call by name answers a shared variant holding the iterator.
    AutoPtr<Message> call (new Message ("newIterator"));
    Variant result;
    ASSERT_TRUE (container->invokeMethod (result, *call));
    EXPECT_TRUE (result.isShared ());
    Iterator* iterator = unknownCast<Iterator> (result.getObject ());
    ASSERT_NE (iterator, nullptr);
    container.release ();       // the holding iterator keeps it alive
    EXPECT_EQ (valueOf (iterator->next ()), 10);
    AutoPtr<Message> done (new Message ("done"));
    Variant answer;
    ASSERT_TRUE (iterator->invokeMethod (answer, *done));
    // 0, because the element 20 is still ahead.
    EXPECT_EQ (answer.getInt (), 0);
    // Dropping the variant's reference frees the iterator and, with it, the container and both
    // Numbers, which the live count confirms.
    result.clear ();
    EXPECT_EQ (Number::live, 0);
}

// After next has passed the end, the first previous only steps the index back onto the last
// element and returns null; the calls after it return b, then a. After last(), next returns the
// last element.
TEST (ObjectArrayIterator, StepsBackFromPastTheEnd)
{
    // Ownership is not switched on, as a and b are stack objects.
    ObjectArray array;
    Number a (1), b (2);
    array.add (&a);
    array.add (&b);
    ObjectArrayIterator iterator (array);
    EXPECT_EQ (iterator.next (), &a);
    EXPECT_EQ (iterator.next (), &b);
    EXPECT_TRUE (iterator.done ());
    EXPECT_EQ (iterator.previous (), nullptr);     // the index stood past the end
    EXPECT_EQ (iterator.previous (), &b);
    EXPECT_EQ (iterator.previous (), &a);
    EXPECT_TRUE (iterator.done ());
    iterator.last ();
    EXPECT_EQ (iterator.next (), &b);
}

// sort orders by compare, ascending; binarySearchIndex answers -1 for a value that is absent. The
// clone reports a grow step of 5, keeps the owns flag and holds copies of the same values.
TEST (ObjectArray, SortsAndSearches)
{
    AutoPtr<ObjectArray> array (new ObjectArray);
    array->setOwnsObjects (true);
    for (int v : {5, 1, 4, 2})
        array->add (new Number (v));
    array->sort ();
    EXPECT_EQ (values (*array), std::vector<int> ({1, 2, 4, 5}));
    Number four (4), three (3);
    EXPECT_EQ (array->binarySearchIndex (four), 2);
    EXPECT_EQ (valueOf (array->binarySearch (four)), 4);
    EXPECT_EQ (array->binarySearchIndex (three), -1);

    AutoPtr<Object> copy (array->clone ());
    auto* cloned = unknownCast<ObjectArray> (copy->asUnknown ());
    ASSERT_NE (cloned, nullptr);
    EXPECT_EQ (cloned->getGrowStep (), 5);
    EXPECT_TRUE (cloned->ownsObjects ());
    EXPECT_EQ (values (*cloned), std::vector<int> ({1, 2, 4, 5}));
}

// Cloning an ObjectStack gives an ObjectStack, which still casts to ObjectList.
TEST (ObjectStack, ClonesAsItsOwnClass)
{
    AutoPtr<ObjectStack> stack (new ObjectStack);
    AutoPtr<Object> copy (stack->clone ());
    EXPECT_TRUE (copy->isClass (ObjectStack::metaClass));
    EXPECT_TRUE (copy->canCast (ObjectList::metaClass));
}

// A LinkableList refuses an object that is not Linkable, and an element whose links already belong
// to another list. After remove, the element's next link is null and another list may take it.
TEST (LinkableList, RefusesWhatItCannotLink)
{
    AutoPtr<LinkableList> list (new LinkableList);
    AutoPtr<LinkableList> other (new LinkableList);
    AutoPtr<Object> plain (new Object);
    Number linked (1);
    EXPECT_FALSE (list->add (plain));
    EXPECT_FALSE (list->addSorted (plain));
    EXPECT_FALSE (list->remove (plain));
    EXPECT_TRUE (list->add (&linked));
    EXPECT_FALSE (other->add (&linked));        // its links belong to the first list
    EXPECT_FALSE (other->remove (&linked));
    EXPECT_EQ (list->getFirst (), &linked);
    EXPECT_TRUE (list->remove (&linked));
    EXPECT_EQ (linked.getNext (), nullptr);
    EXPECT_TRUE (other->add (&linked));
    // Empties other while linked is still alive.
    other->removeAll ();
}

// Releasing a frees it, and its destruction unlinks it, leaving only b.
TEST (LinkableList, ElementLeavesItsListWhenDestroyed)
{
    AutoPtr<LinkableList> list (new LinkableList);
    Number* a = new Number (1);
    Number* b = new Number (2);
    list->add (a);
    list->add (b);
    a->release ();
    EXPECT_EQ (list->count (), 1);
    EXPECT_EQ (list->getFirst (), b);
    // Owning from here on, so b is released together with the list.
    list->setOwnsObjects (true);
}

// Container and Iterator cannot be found by name, while each of the four listed names creates an
// object whose raw class name matches. Container still carries a method table.
TEST (Container, DescriptorsAreRegisteredAsDescribed)
{
    auto& registry = Kernel::instance ().getClassRegistry ();
    EXPECT_EQ (registry.findType ("Container"), nullptr);      // hidden
    EXPECT_EQ (registry.findType ("Iterator"), nullptr);
    for (const char* name : {"ObjectArray", "ObjectList", "ObjectStack", "Linkable"})
    {
        AutoPtr<Object> object (registry.createObject (name));
        ASSERT_NE (object.get (), nullptr) << name;
        EXPECT_STREQ (object->myClass ().getRawClassName (), name);
    }
    EXPECT_NE (Container::metaClass.getMethodTable (), nullptr);
}

TEST (Container, AnswersItsInterfaces)
{
    AutoPtr<ObjectList> list (new ObjectList);
    Number element (3);
    list->add (&element);
    UnknownPtr<IContainer> container (list->asUnknown ());
    ASSERT_NE (container.get (), nullptr);
    AutoPtr<IUnknownIterator> iterator (container->createIterator ());
    ASSERT_NE (iterator.get (), nullptr);
    // The IContainer iterator gives the element's IUnknown, then null once it is done.
    EXPECT_EQ (iterator->nextUnknown (), element.asUnknown ());
    EXPECT_EQ (iterator->nextUnknown (), nullptr);
    EXPECT_TRUE (iterator->done ());
    // Empties the list while the stack element is still alive.
    list->removeAll ();
}

} // namespace
} // namespace Tyx
