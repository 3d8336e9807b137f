#include "core/containers/UnknownList.h"
#include "core/objects/Object.h"
#include "tyx/base/Variant.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tyx {
namespace {

// Values of an array object, for convert.
class Values : public Unknown, public IArrayObject
{
public:
    std::vector<Variant> values;

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && answerInterface<IArrayObject> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    int32 count () override { return static_cast<int32> (values.size ()); }
    void getValue (Variant& value, int32 index) override { value = values[static_cast<size_t> (index)]; }
};

TEST (UnknownList, OwnsOneReferenceToEachElement)
{
    AutoPtr<UnknownList> list (new UnknownList);
    AutoPtr<Object> shared (new Object);
    Object* adopted = new Object;
    adopted->retain ();                         // a second reference to watch the list's one go
    EXPECT_TRUE (list->add (shared->asUnknown (), true));
    EXPECT_TRUE (list->add (adopted->asUnknown (), false));
    EXPECT_FALSE (list->add (nullptr, true));
    EXPECT_EQ (shared->getRetainCount (), 2);
    EXPECT_EQ (list->getFirst (), shared->asUnknown ());
    EXPECT_EQ (list->getLast (), adopted->asUnknown ());
    list->removeAll ();
    EXPECT_EQ (adopted->getRetainCount (), 1);  // released exactly once
    EXPECT_EQ (shared->getRetainCount (), 1);
    EXPECT_TRUE (list->isEmpty ());
    EXPECT_EQ (list->getFirst (), nullptr);
    adopted->release ();
}

TEST (UnknownList, ContainsTheSameObjectThroughAnyInterface)
{
    AutoPtr<UnknownList> list (new UnknownList);
    AutoPtr<Object> member (new Object);
    AutoPtr<Object> stranger (new Object);
    list->add (member->asUnknown (), true);
    EXPECT_TRUE (list->contains (static_cast<IObject*> (member.get ())));
    EXPECT_FALSE (list->contains (stranger->asUnknown ()));
    EXPECT_FALSE (list->contains (nullptr));
    EXPECT_TRUE (list->remove (member->asUnknown ()));
    EXPECT_FALSE (list->remove (member->asUnknown ()));
    EXPECT_EQ (member->getRetainCount (), 2);  // the list's reference came back with remove
    member->release ();
}

TEST (UnknownList, IteratorSurvivesRemovalAndKeepsTheListAlive)
{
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
    EXPECT_EQ (iterator->nextUnknown (), nullptr);
}

TEST (UnknownList, RemovingTheCurrentElementMovesTheIteratorOn)
{
    AutoPtr<UnknownList> list (new UnknownList);
    AutoPtr<Object> a (new Object), b (new Object);
    list->add (a->asUnknown (), true);
    list->add (b->asUnknown (), true);
    AutoPtr<IUnknownIterator> iterator (list->createIterator ());
    ASSERT_TRUE (list->remove (a->asUnknown ()));
    a->release ();
    EXPECT_EQ (iterator->nextUnknown (), b->asUnknown ());
    list->removeAll ();
    EXPECT_TRUE (iterator->done ());
}

TEST (UnknownList, Converts)
{
    EXPECT_EQ (UnknownList::convert (nullptr), nullptr);

    AutoPtr<UnknownList> list (new UnknownList);
    AutoPtr<IUnknownList> same (UnknownList::convert (static_cast<IUnknownList*> (list.get ())));
    EXPECT_EQ (same.get (), static_cast<IUnknownList*> (list.get ()));
    EXPECT_EQ (list->getRetainCount (), 2);

    AutoPtr<Object> first (new Object), second (new Object);
    AutoPtr<Values> array (new Values);
    array->values = {Variant (first->asUnknown ()), Variant (int32 (3)), Variant (second->asUnknown ())};
    AutoPtr<IUnknownList> fromArray (UnknownList::convert (static_cast<IArrayObject*> (array.get ())));
    ASSERT_NE (fromArray.get (), nullptr);
    EXPECT_EQ (fromArray->getFirst (), first->asUnknown ());
    EXPECT_EQ (fromArray->getLast (), second->asUnknown ());
    EXPECT_EQ (first->getRetainCount (), 2);

    AutoPtr<Object> single (new Object);
    AutoPtr<IUnknownList> wrapped (UnknownList::convert (single->asUnknown ()));
    EXPECT_EQ (wrapped->getFirst (), single->asUnknown ());
    EXPECT_EQ (single->getRetainCount (), 2);
}

} // namespace
} // namespace Tyx
