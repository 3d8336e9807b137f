/*
 * Implements the shared part of every iterator: it registers the script methods with the
 * metaclass, answers IUnknownIterator queries, and maps script calls onto the virtual first, last,
 * next, previous and done. IteratorDelegate forwards each step to an inner iterator and behaves as
 * a finished walk when it has none. HoldingIterator adds a reference to the container, so the walk
 * cannot outlive it.
 */
#include "core/containers/Iterator.h"

#include "core/containers/Container.h"
#include "core/objects/Message.h"

namespace Tyx {

MetaClass Iterator::metaClass (&Object::metaClass, "Iterator", nullptr, nullptr, true);

namespace {
const MemberDefinition iteratorMethods[] = {
    {"done", "", "bool"}, {"first", "", ""}, {"last", "", ""}, {"next", "", "Object"}, {"previous", "", "Object"}, {}};
const bool iteratorTablesDefined = [] {
    Iterator::metaClass.defineClassMethods (iteratorMethods);
    return true;
}();

// Scripts see an element as its IObject part, borrowed.
Variant objectResult (Object* object)
{
    return object ? Variant (static_cast<IObject*> (object)) : Variant ();
}
} // namespace

tresult Iterator::queryInterface (UIDRef iid, void** object)
{
    // Answers IUnknownIterator; anything else, and a null out-pointer, go to Object.
    if (object && answerInterface<IUnknownIterator> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

IUnknown* Iterator::nextUnknown ()
{
    Object* object = next ();
    // Steps as next does and converts the element with asUnknown; null marks the end.
    return object ? object->asUnknown () : nullptr;
}

bool Iterator::invokeMethod (Variant& result, Message& call)
{
    if (call.is ("done"))
    {
        // Scripts receive done as the integer 1 or 0.
        result = Variant (int32 (done () ? 1 : 0));
        return true;
    }
    if (call.is ("first") || call.is ("last"))
    {
        // Both only move the position; the script gets an empty result.
        call.is ("first") ? first () : last ();
        result.clear ();
        return true;
    }
    if (call.is ("next") || call.is ("previous"))
    {
        result = objectResult (call.is ("next") ? next () : previous ());
        return true;
    }
    return Object::invokeMethod (result, call);
}

//------------------------------------------------------------------------------------------------------------------
// IteratorDelegate
//------------------------------------------------------------------------------------------------------------------

void IteratorDelegate::first ()
{
    if (inner)
        inner->first ();
}

void IteratorDelegate::last ()
{
    if (inner)
        inner->last ();
}

Object* IteratorDelegate::next ()
{
    return inner ? inner->next () : nullptr;
}

Object* IteratorDelegate::previous ()
{
    return inner ? inner->previous () : nullptr;
}

bool IteratorDelegate::done ()
{
    // With no inner iterator the walk counts as finished.
    return inner ? inner->done () : true;
}

//------------------------------------------------------------------------------------------------------------------
// HoldingIterator
//------------------------------------------------------------------------------------------------------------------

HoldingIterator::HoldingIterator (Container* container, Iterator* adopted)
: IteratorDelegate (adopted)
{
    // Takes its own reference on the container, independent of the caller's.
    this->container.share (container);
}

HoldingIterator::~HoldingIterator ()
{
    // the walk goes first: it may still point into the container
    inner.release ();
    container.release ();
}

} // namespace Tyx
