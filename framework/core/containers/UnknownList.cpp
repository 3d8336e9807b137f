/*
 * Implements UnknownList, a reference-counted list of IUnknown pointers on top of
 * LinkedList<IUnknown*>, and UnknownIterator, which walks it. The list holds one reference per
 * element: add retains only when share is set, and removeAll releases every element. Iterators
 * join the list's registry when made and leave it when destroyed. Each iterator retains the list
 * through its owner pointer. remove and removeAll advance or clear iterators standing on the nodes
 * they free, and convert turns any object into a list.
 */
#include "core/containers/UnknownList.h"

#include "tyx/base/Variant.h"

namespace Tyx {

UnknownList::~UnknownList ()
{
    removeAll ();
}

tresult UnknownList::queryInterface (UIDRef iid, void** object)
{
    // Both interface ids are answered with the IUnknownList base, retained once for the caller;
    // other ids go to Unknown.
    if (object && (iid == IContainer::iid || iid == IUnknownList::iid))
    {
        IUnknownList* self = this;
        self->retain ();
        *object = self;
        return kResultOk;
    }
    return Unknown::queryInterface (iid, object);
}

bool UnknownList::contains (IUnknown* object)
{
    if (!object)
        return false;
    // The wanted object and each element are both taken through UnknownPtr<IUnknown> and compared
    // by the pointers it yields, not as they were passed.
    UnknownPtr<IUnknown> wanted (object);
    for (auto* node = list.getHead (); node; node = node->next)
    {
        UnknownPtr<IUnknown> element (node->item);
        if (element.get () == wanted.get ())
            return true;
    }
    return false;
}

bool UnknownList::add (IUnknown* object, bool share)
{
    // Nothing is retained when no node could be allocated, so a false result leaves the caller's
    // reference as it was.
    if (!object || !list.append (object))
        return false;
    if (share)
        object->retain ();
    return true;
}

bool UnknownList::remove (IUnknown* object)
{
    auto* node = list.findNode (object);
    if (!node)
        return false;
    // Iterators standing on the node move to its successor, which is null at the tail and so makes
    // them done.
    for (UnknownIterator* iterator = iterators; iterator; iterator = iterator->nextRegistered)
        if (iterator->current == node)
            iterator->current = node->next;
    list.removeNode (node);
    return true;
}

void UnknownList::removeAll ()
{
    for (UnknownIterator* iterator = iterators; iterator; iterator = iterator->nextRegistered)
        iterator->current = nullptr;
    // Each node is unlinked before its object is released, so code run by the release sees a list
    // without that object.
    while (auto* node = list.getHead ())
    {
        IUnknown* object = node->item;
        list.removeNode (node);
        object->release ();
    }
}

IUnknownIterator* UnknownList::createIterator ()
{
    return newIterator ();
}

UnknownIterator* UnknownList::newIterator ()
{
    return new UnknownIterator (*this);
}

IUnknownList* UnknownList::convert (IUnknown* object)
{
    if (!object)
        return nullptr;
    void* found = nullptr;
    // An object that is already a list comes back with the reference its queryInterface took.
    if (object->queryInterface (IUnknownList::iid, &found) == kResultOk && found)
        return static_cast<IUnknownList*> (found);
    UnknownList* result = new UnknownList;
    if (!result)
        return nullptr;
    // An array contributes only the values that yield an object, each one retained; values that
    // yield none are skipped.
    UnknownPtr<IArrayObject> array (object);
    if (array)
    {
        int32 n = array->count ();
        for (int32 i = 0; i < n; i++)
        {
            Variant value;
            array->getValue (value, i);
            if (IUnknown* element = value.getObject ())
                result->add (element, true);
        }
    }
    else
        result->add (object, true);
    return result;
}

//------------------------------------------------------------------------------------------------------------------
// UnknownIterator
//------------------------------------------------------------------------------------------------------------------

UnknownIterator::UnknownIterator (UnknownList& list)
: current (list.list.getHead ())
{
    // Retains the list first, then prepends itself to the list's registry.
    owner.share (&list);
    nextRegistered = list.iterators;
    list.iterators = this;
}

UnknownIterator::~UnknownIterator ()
{
    // owner still holds the list at this point, so its registry can be searched.
    for (UnknownIterator** link = &owner->iterators; *link; link = &(*link)->nextRegistered)
        if (*link == this)
        {
            *link = nextRegistered;
            break;
        }
}

tresult UnknownIterator::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IUnknownIterator> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

// Returns the current element without retaining it and steps on; null once done.
IUnknown* UnknownIterator::nextUnknown ()
{
    if (!current)
        return nullptr;
    IUnknown* object = current->item;
    current = current->next;
    return object;
}

} // namespace Tyx
