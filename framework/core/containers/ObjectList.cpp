/*
 * Implements ObjectList's Container operations on top of its LinkedList<Object*> base. It keeps a
 * registry of its live ObjectListIterators, newest first, chained through their nextRegistered
 * fields. Each iterator joins the registry in its constructor and leaves it in its destructor
 * while the list lives. The list's destructor detaches every iterator so that each one reports
 * done. remove and removeAll move iterators off nodes before they free them.
 */
#include "core/containers/ObjectList.h"

namespace Tyx {

TYX_DEFINE_CLASS (ObjectList, Container);
TYX_DEFINE_CLASS (ObjectStack, ObjectList);

ObjectList::~ObjectList ()
{
    removeAll ();
    // Clearing owner makes the iterator's destructor skip unregistering, and clearing list and
    // current leaves first, last and next with nothing to find.
    for (ObjectListIterator* iterator = iterators; iterator; iterator = iterator->nextRegistered)
    {
        iterator->owner = nullptr;
        iterator->list = nullptr;
        iterator->setCurrent (nullptr);
    }
    iterators = nullptr;
}

Iterator* ObjectList::newIterator () const
{
    return new ObjectListIterator (*this);
}

// Walking through the link pointers treats the head link and the inner links alike; an iterator
// that is not found changes nothing.
void ObjectList::unregisterIterator (ObjectListIterator* iterator) const
{
    for (ObjectListIterator** link = &iterators; *link; link = &(*link)->nextRegistered)
        if (*link == iterator)
        {
            *link = iterator->nextRegistered;
            return;
        }
}

int32 ObjectList::indexOfEqual (const Object& object) const
{
    int32 i = 0;
    for (Node* node = getHead (); node; node = node->next, i++)
        if (node->item->equals (object))
            return i;
    return -1;
}

int32 ObjectList::indexOf (const Object* object) const
{
    return LinkedList<Object*>::index (const_cast<Object*> (object));
}

bool ObjectList::add (Object* object)
{
    return object && append (object);
}

bool ObjectList::remove (Object* object)
{
    Node* node = findNode (object);
    if (!node)
        return false;
    // An iterator standing on the removed node steps to its successor: with A, B, C and an
    // iterator on B, it ends on C; on the tail it becomes done.
    for (ObjectListIterator* iterator = iterators; iterator; iterator = iterator->nextRegistered)
        if (iterator->getCurrent () == node)
            iterator->next ();
    removeNode (node);
    return true;
}

void ObjectList::removeAll ()
{
    // Every node is about to go, so every iterator is made done first.
    for (ObjectListIterator* iterator = iterators; iterator; iterator = iterator->nextRegistered)
        iterator->setCurrent (nullptr);
    // One node at a time, so that a destructor reaching back into the list finds it consistent.
    while (Node* node = getHead ())
    {
        Object* object = node->item;
        removeNode (node);
        // The object is handed on only after its node has been unlinked.
        releaseOwned (object);
    }
}

Object* ObjectList::findEqual (const Object& object) const
{
    for (Node* node = getHead (); node; node = node->next)
        if (node->item->equals (object))
            return node->item;
    return nullptr;
}

bool ObjectList::addSorted (Object* object)
{
    if (!object)
        return false;
    Node* node = getHead ();
    // Skips each element that compares less than or equal, so the new object goes after its
    // equals; a null node means the end.
    while (node && node->item->compare (*object) <= 0)
        node = node->next;
    // False only when no node could be allocated.
    return insertNodeBefore (node, object) != nullptr;
}

Object* ObjectList::clone () const
{
    // newList gives the class of the list being cloned, for example an ObjectStack.
    ObjectList* copy = newList ();
    if (copy)
        copy->copyFrom (*this);
    return copy;
}

//------------------------------------------------------------------------------------------------------------------
// ObjectListIterator
//------------------------------------------------------------------------------------------------------------------

ObjectListIterator::ObjectListIterator (const ObjectList& list)
: ListIterator<Object*> (list), owner (&list)
{
    // Prepends itself to the registry; the field is mutable, so a const list can take it.
    nextRegistered = list.iterators;
    list.iterators = this;
}

ObjectListIterator::~ObjectListIterator ()
{
    if (owner)
        owner->unregisterIterator (this);
}

} // namespace Tyx
