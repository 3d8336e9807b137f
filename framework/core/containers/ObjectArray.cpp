/*
 * Implements ObjectArray's Container operations on top of its Vector<Object*> base, plus sorting
 * and binary search through the C library's qsort and bsearch. Searches by equals walk the array
 * by index, while indexOf compares pointers. removeAll empties the vector before any element is
 * released. binarySearch expects an array already sorted by the elements' compare.
 */
#include "core/containers/ObjectArray.h"

#include <cstdlib>

namespace Tyx {

TYX_DEFINE_CLASS (ObjectArray, Container);

namespace {
// qsort and bsearch pass pointers to slots that each hold an Object*, and the result is the first
// object's compare against the second. In binarySearchIndex the first argument is the address of
// the key pointer, so the key is compared against the elements.
int compareObjects (const void* first, const void* second)
{
    const Object* a = *static_cast<Object* const*> (first);
    const Object* b = *static_cast<Object* const*> (second);
    return a->compare (*b);
}
} // namespace

ObjectArray::~ObjectArray ()
{
    removeAll ();
}

Iterator* ObjectArray::newIterator () const
{
    return new ObjectArrayIterator (*this);
}

int32 ObjectArray::indexOfEqual (const Object& object) const
{
    for (int32 i = 0; i < count (); i++)
        if (at (i)->equals (object))
            return i;
    return -1;
}

int32 ObjectArray::indexOf (const Object* object) const
{
    return Vector<Object*>::index (const_cast<Object*> (object));
}

bool ObjectArray::add (Object* object)
{
    // Null is refused before it reaches the vector; false also comes back when growing fails.
    return object && Vector<Object*>::add (object);
}

bool ObjectArray::remove (Object* object)
{
    return Vector<Object*>::remove (object);
}

void ObjectArray::removeAll ()
{
    // Take the elements out before releasing them: a destructor may reach back into this array.
    Vector<Object*> taken (getGrowStep ());
    swap (taken);
    // Whether or not swap exchanges grow steps, this array keeps its own step, because taken was
    // made with the same one.
    setGrowStep (taken.getGrowStep ());
    // Only an owning array releases its elements, and each release runs when the array is already
    // empty.
    if (ownsObjects ())
        for (Object* object : taken)
            object->release ();
}

Object* ObjectArray::findEqual (const Object& object) const
{
    int32 i = indexOfEqual (object);
    return i >= 0 ? at (i) : nullptr;
}

bool ObjectArray::addSorted (Object* object)
{
    if (!object)
        return false;
    // Inserts before the first element that compares greater, so equal elements stay in insertion
    // order: with 1, 2, 2, 3 a new 2 goes to index 3, after both 2s.
    for (int32 i = 0; i < count (); i++)
        if (at (i)->compare (*object) > 0)
            return insertAt (i, object);
    // When no element is greater, or the array is empty, the object goes at the end.
    return Vector<Object*>::add (object);
}

Object* ObjectArray::clone () const
{
    ObjectArray* copy = new ObjectArray (5);
    if (copy)
        copy->copyFrom (*this);
    return copy;
}

void ObjectArray::sort ()
{
    sort (&compareObjects);
}

void ObjectArray::sort (CompareFunction compare)
{
    // A null comparison, or fewer than two elements, leaves the order as it is.
    if (compare && count () > 1)
        std::qsort (getItems (), static_cast<size_t> (count ()), sizeof (Object*), compare);
}

Object* ObjectArray::binarySearch (const Object& object) const
{
    int32 i = binarySearchIndex (object);
    return i >= 0 ? at (i) : nullptr;
}

int32 ObjectArray::binarySearchIndex (const Object& object) const
{
    if (isEmpty ())
        return -1;
    const Object* key = &object;
    void* found = std::bsearch (&key, getItems (), static_cast<size_t> (count ()), sizeof (Object*), &compareObjects);
    // The found slot's distance from the first slot is its index; with duplicates, bsearch may
    // return any one of the equal elements.
    return found ? static_cast<int32> (static_cast<Object**> (found) - getItems ()) : -1;
}

} // namespace Tyx
