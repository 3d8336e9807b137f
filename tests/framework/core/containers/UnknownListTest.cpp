/*
 * Checks the list's reference rules: add with true retains the element, add with false adopts the
 * caller's reference, remove hands the list's reference back and removeAll releases it. Iterators
 * retain the list and keep working while elements are removed. convert gives null for null, reuses
 * a list, and builds a new list from an IArrayObject or a single object. A VariantVectorTemplate
 * holds variants and converts to a list of only their objects. Each test counts references with
 * getRetainCount, so each expected number is the test's own references plus the list's.
 */
#include "core/containers/UnknownList.h"
#include "core/containers/VariantVectorTemplate.h"
#include "core/objects/Object.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tyx {
namespace {

// Values of an array object, for convert.
class Values : public Unknown, public IArrayObject
{
public:
    // Read by getValue by position; count reports its size cut to int32.
    std::vector<Variant> values;

    // Answers IArrayObject from this object and leaves every other IID to Unknown, so convert can
    // find the array through queryInterface.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && answerInterface<IArrayObject> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    // Both bases declare retain and release; they are forwarded to Unknown so that there is one
    // count.
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    int32 count () override { return static_cast<int32> (values.size ()); }
    // index must lie in 0..count()-1; the test fills values before convert reads them.
    void getValue (Variant& value, int32 index) override { value = values[static_cast<size_t> (index)]; }
};

TEST (UnknownList, OwnsOneReferenceToEachElement)
{
    AutoPtr<UnknownList> list (new UnknownList);
    AutoPtr<Object> shared (new Object);
    // Starts with one reference, owned by the test through the raw pointer.
    Object* adopted = new Object;
    adopted->retain ();                         // a second reference to watch the list's one go
    EXPECT_TRUE (list->add (shared->asUnknown (), true));
    // false: the list takes over one of adopted's two references instead of adding a third.
    EXPECT_TRUE (list->add (adopted->asUnknown (), false));
    // A null element is refused and nothing is stored.
    EXPECT_FALSE (list->add (nullptr, true));
    // 2 = the AutoPtr's and the list's own retain from add with true.
    EXPECT_EQ (shared->getRetainCount (), 2);
    EXPECT_EQ (list->getFirst (), shared->asUnknown ());
    EXPECT_EQ (list->getLast (), adopted->asUnknown ());
    list->removeAll ();
    EXPECT_EQ (adopted->getRetainCount (), 1);  // released exactly once
    EXPECT_EQ (shared->getRetainCount (), 1);
    EXPECT_TRUE (list->isEmpty ());
    EXPECT_EQ (list->getFirst (), nullptr);
    // Drops the last reference, freeing adopted.
    adopted->release ();
}

TEST (UnknownList, ContainsTheSameObjectThroughAnyInterface)
{
    AutoPtr<UnknownList> list (new UnknownList);
    AutoPtr<Object> member (new Object);
    AutoPtr<Object> stranger (new Object);
    list->add (member->asUnknown (), true);
    // Looked up through another interface pointer of the same object, so contains compares the
    // object, not the pointer value.
    EXPECT_TRUE (list->contains (static_cast<IObject*> (member.get ())));
    EXPECT_FALSE (list->contains (stranger->asUnknown ()));
    EXPECT_FALSE (list->contains (nullptr));
    EXPECT_TRUE (list->remove (member->asUnknown ()));
    // Already removed: remove answers false and hands back nothing.
    EXPECT_FALSE (list->remove (member->asUnknown ()));
    EXPECT_EQ (member->getRetainCount (), 2);  // the list's reference came back with remove
    // Balances the reference that remove returned.
    member->release ();
}

TEST (UnknownList, IteratorSurvivesRemovalAndKeepsTheListAlive)
{
    // A raw pointer, so the test can drop its only reference while the iterator is alive.
    UnknownList* list = new UnknownList;
    AutoPtr<Object> a (new Object), b (new Object), c (new Object);
    for (Object* o : {a.get (), b.get (), c.get ()})
        list->add (o->asUnknown (), true);
    AutoPtr<IUnknownIterator> iterator (list->createIterator ());
    list->release ();       // the iterator holds it
    EXPECT_EQ (iterator->nextUnknown (), a->asUnknown ());
    EXPECT_EQ (iterator->nextUnknown (), b->asUnknown ());
    EXPECT_FALSE (iterator->done ());
    EXPECT_EQ (iterator->nextUnknown (), c->asUnknown ());
    EXPECT_TRUE (iterator->done ());
    // Past the end, the iterator yields null rather than repeating the last element.
    EXPECT_EQ (iterator->nextUnknown (), nullptr);
}

TEST (UnknownList, RemovingTheCurrentElementMovesTheIteratorOn)
{
    AutoPtr<UnknownList> list (new UnknownList);
    AutoPtr<Object> a (new Object), b (new Object);
    list->add (a->asUnknown (), true);
    list->add (b->asUnknown (), true);
    AutoPtr<IUnknownIterator> iterator (list->createIterator ());
    // a is removed before the iterator has yielded anything, so the first nextUnknown must skip
    // it.
    ASSERT_TRUE (list->remove (a->asUnknown ()));
    // remove handed back the list's reference; releasing it here keeps the count right.
    a->release ();
    EXPECT_EQ (iterator->nextUnknown (), b->asUnknown ());
    // Emptying the list ends the iteration at once.
    list->removeAll ();
    EXPECT_TRUE (iterator->done ());
}

TEST (UnknownList, Converts)
{
    EXPECT_EQ (UnknownList::convert (nullptr), nullptr);

    AutoPtr<UnknownList> list (new UnknownList);
    // A list converts to itself with one added reference, which this AutoPtr takes.
    AutoPtr<IUnknownList> same (UnknownList::convert (static_cast<IUnknownList*> (list.get ())));
    EXPECT_EQ (same.get (), static_cast<IUnknownList*> (list.get ()));
    EXPECT_EQ (list->getRetainCount (), 2);

    AutoPtr<Object> first (new Object), second (new Object);
    AutoPtr<Values> array (new Values);
    // The int32 in the middle is no object, so the converted list holds only first and second.
    array->values = {Variant (first->asUnknown ()), Variant (int32 (3)), Variant (second->asUnknown ())};
    AutoPtr<IUnknownList> fromArray (UnknownList::convert (static_cast<IArrayObject*> (array.get ())));
    ASSERT_NE (fromArray.get (), nullptr);
    EXPECT_EQ (fromArray->getFirst (), first->asUnknown ());
    EXPECT_EQ (fromArray->getLast (), second->asUnknown ());
    // One more than the test's own reference: the converted list retains first.
    EXPECT_EQ (first->getRetainCount (), 2);

    AutoPtr<Object> single (new Object);
    // An object that is neither a list nor an array becomes a one-element list that holds its own
    // reference.
    AutoPtr<IUnknownList> wrapped (UnknownList::convert (single->asUnknown ()));
    EXPECT_EQ (wrapped->getFirst (), single->asUnknown ());
    EXPECT_EQ (single->getRetainCount (), 2);
}

TEST (VariantVector, HoldsItsValuesAndConvertsToAListOfItsObjects)
{
    auto array = makeAuto<VariantVectorTemplate<Variant>> ();
    {
        auto first = makeAuto<Object> ();
        ASSERT_TRUE (array->append (Variant (first->asUnknown ())));       // borrowed by the caller's Variant
        ASSERT_TRUE (array->append (Variant (int32 (3))));
        ASSERT_TRUE (array->append (Variant (String ("text"))));
        // The vector keeps its own reference to first, so first outlives this block.
        EXPECT_EQ (first->getRetainCount (), 2);
    }
    EXPECT_EQ (array->count (), 3);
    Variant value;
    array->getValue (value, 1);
    EXPECT_EQ (value.getInt (), 3);
    // Index 3 is past the end; getValue leaves value empty instead of failing.
    array->getValue (value, 3);
    EXPECT_TRUE (value.isEmpty ());
    array->getValue (value, 2);
    EXPECT_EQ (String (value.getString ()), String ("text"));

    // An outside component sees the array through its interfaces, and a list can be made of it.
    UnknownPtr<IArrayObject> asArray (static_cast<IMutableArray*> (array.get ()));
    // Queried from the IArrayObject pointer, so both interfaces are found on the same object.
    UnknownPtr<IMutableArray> asMutable (asArray.get ());
    ASSERT_TRUE (asArray && asMutable);
    // convert returns a new reference, which adopt takes over without retaining again.
    AutoPtr<IUnknownList> list = adopt (UnknownList::convert (asArray.get ()));
    ASSERT_TRUE (list);
    // Of the three values only the first is an object, so the list has one element.
    EXPECT_EQ (list->getFirst (), list->getLast ());
    array->getValue (value, 0);
    EXPECT_EQ (list->getFirst (), value.getObject ());
    // Drops value's content before the count is read.
    value.clear ();
    auto* first = Object::unknownCast (list->getFirst ());
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getRetainCount (), 2);                    // the array's and the list's
    // Drops the list; only the array's reference remains.
    list.release ();
    EXPECT_EQ (first->getRetainCount (), 1);
}

} // namespace
} // namespace Tyx
