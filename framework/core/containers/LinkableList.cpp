/*
 * Implements an intrusive doubly linked list whose Linkable elements carry their own links and a
 * back pointer to their list, so an element can be in at most one list at a time. The list keeps
 * head and tail plus a singly linked chain of its live iterators. Removing an element moves any
 * iterator standing on it to the following element, removeAll parks all iterators at the end, and
 * destroying the list detaches them. Iterators register on construction and unregister on
 * destruction, so a list and its iterators may be destroyed in either order.
 */
#include "core/containers/LinkableList.h"

namespace Tyx {

TYX_DEFINE_CLASS (Linkable, Object);
TYX_DEFINE_CLASS (LinkableList, Container);

Linkable::~Linkable ()
{
    // A Linkable destroyed while still linked takes itself out first, so its neighbours and the
    // list's head and tail stop pointing at it.
    if (list)
        const_cast<LinkableList*> (list)->remove (this);
}

Object* Linkable::clone () const
{
    // None of this object's state, its links included, is copied into the new Linkable.
    return new Linkable;
}

//------------------------------------------------------------------------------------------------------------------
// LinkableList
//------------------------------------------------------------------------------------------------------------------

LinkableList::~LinkableList ()
{
    // removeAll already sets every iterator's position to null; clearing list as well makes their
    // destructors skip unregistering with this list once it is gone.
    removeAll ();
    for (LinkableListIterator* iterator = iterators; iterator; iterator = iterator->nextRegistered)
    {
        iterator->list = nullptr;
        iterator->current = nullptr;
    }
}

Iterator* LinkableList::newIterator () const
{
    return new LinkableListIterator (*this);
}

void LinkableList::unregisterIterator (LinkableListIterator* iterator) const
{
    // Walks by pointer-to-link so that the head and the inner links are unhooked the same way; an
    // iterator that is not in the chain is ignored.
    for (LinkableListIterator** link = &iterators; *link; link = &(*link)->nextRegistered)
        if (*link == iterator)
        {
            *link = iterator->nextRegistered;
            return;
        }
}

int32 LinkableList::count () const
{
    // Counts by walking, so each call takes one step per element: three elements, three steps.
    int32 n = 0;
    for (Linkable* element = head; element; element = element->nextLink)
        n++;
    return n;
}

Object* LinkableList::at (int32 index) const
{
    if (index < 0)
        return nullptr;
    Linkable* element = head;
    // Steps index times from the head; an index at or past the count runs off the end and yields
    // null, e.g. index 3 of three elements.
    for (; element && index > 0; index--)
        element = element->nextLink;
    return element;
}

int32 LinkableList::indexOfEqual (const Object& object) const
{
    int32 i = 0;
    for (Linkable* element = head; element; element = element->nextLink, i++)
        if (element->equals (object))
            return i;
    return -1;
}

int32 LinkableList::indexOf (const Object* object) const
{
    int32 i = 0;
    for (Linkable* element = head; element; element = element->nextLink, i++)
        if (element == object)
            return i;
    return -1;
}

void LinkableList::insertBefore (Linkable* before, Linkable* element)
{
    // Links element in front of before, or at the tail when before is null; inserting X before B
    // in A,B sets X's previous link to A, A's next to X and B's previous to X. The caller must
    // have checked that element is in no list.
    element->list = this;
    element->nextLink = before;
    element->previousLink = before ? before->previousLink : tail;
    if (element->previousLink)
        element->previousLink->nextLink = element;
    else
        head = element;
    if (before)
        before->previousLink = element;
    else
        tail = element;
}

bool LinkableList::add (Object* object)
{
    // Only Linkables can join; a null or other object is refused.
    if (!object || !object->canCast (Linkable::metaClass))
        return false;
    Linkable* element = static_cast<Linkable*> (object);
    if (element->list)
        return false;   // its links belong to another list
    insertBefore (nullptr, element);
    return true;
}

bool LinkableList::remove (Object* object)
{
    if (!object || !object->canCast (Linkable::metaClass))
        return false;
    Linkable* element = static_cast<Linkable*> (object);
    if (element->list != this)
        return false;
    // Iterators standing on the element move to its successor first, so their next step skips it
    // rather than follow links that are about to be cleared.
    for (LinkableListIterator* iterator = iterators; iterator; iterator = iterator->nextRegistered)
        if (iterator->current == element)
            iterator->current = element->nextLink;
    if (element->previousLink)
        element->previousLink->nextLink = element->nextLink;
    else
        head = element->nextLink;
    if (element->nextLink)
        element->nextLink->previousLink = element->previousLink;
    else
        tail = element->previousLink;
    // Clearing the links and the back pointer lets the element join a list again; remove does not
    // release it, even when the list owns its objects.
    element->nextLink = element->previousLink = nullptr;
    element->list = nullptr;
    return true;
}

void LinkableList::removeAll ()
{
    // Every registered iterator is parked at the end before the chain is taken apart.
    for (LinkableListIterator* iterator = iterators; iterator; iterator = iterator->nextRegistered)
        iterator->current = nullptr;
    Linkable* element = head;
    head = tail = nullptr;
    while (element)
    {
        Linkable* following = element->nextLink;
        // unlinked before it is released, so that the element can join another list
        element->nextLink = element->previousLink = nullptr;
        element->list = nullptr;
        releaseOwned (element);
        element = following;
    }
}

Object* LinkableList::findEqual (const Object& object) const
{
    for (Linkable* element = head; element; element = element->nextLink)
        if (element->equals (object))
            return element;
    return nullptr;
}

bool LinkableList::addSorted (Object* object)
{
    if (!object || !object->canCast (Linkable::metaClass))
        return false;
    Linkable* element = static_cast<Linkable*> (object);
    if (element->list)
        return false;
    Linkable* before = head;
    // Walks past every element that compares less or equal, so equal elements keep insertion
    // order: adding 2 to 1,2,3 places it after the existing 2.
    while (before && before->compare (*element) <= 0)
        before = before->nextLink;
    insertBefore (before, element);
    return true;
}

//------------------------------------------------------------------------------------------------------------------
// LinkableListIterator
//------------------------------------------------------------------------------------------------------------------

LinkableListIterator::LinkableListIterator (const LinkableList& list)
: list (&list), current (list.head)
{
    // Pushes itself onto the front of the list's iterator chain; iterators is changed through a
    // const list, which compiles only because it is mutable.
    nextRegistered = list.iterators;
    list.iterators = this;
}

LinkableListIterator::~LinkableListIterator ()
{
    if (list)
        list->unregisterIterator (this);
}

void LinkableListIterator::first ()
{
    current = list ? list->head : nullptr;
}

void LinkableListIterator::last ()
{
    current = list ? list->tail : nullptr;
}

Object* LinkableListIterator::next ()
{
    Linkable* element = current;
    // Once current is null, every further call returns null and leaves it there.
    if (element)
        current = element->getNext ();
    return element;
}

Object* LinkableListIterator::previous ()
{
    Linkable* element = current;
    if (element)
        current = element->getPrevious ();
    return element;
}

} // namespace Tyx
