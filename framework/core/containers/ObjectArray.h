#pragma once

#include "core/containers/Container.h"
#include "core/containers/Vector.h"

namespace Tyx {

/// A container that keeps its objects in a vector, by index.
class ObjectArray : public Container, public Vector<Object*>
{
    TYX_DECLARE_CLASS (ObjectArray, Container)

public:
    using CompareFunction = int (*) (const void* first, const void* second);   ///< over two Object** slots

    explicit ObjectArray (int32 growStep = 10) : Vector<Object*> (growStep) {}
    ObjectArray (const ObjectArray&) = delete;      ///< ownership cannot be copied; use clone
    ObjectArray& operator= (const ObjectArray&) = delete;
    ~ObjectArray () override;

    // Container
    Iterator* newIterator () const override;
    bool isEmpty () const override { return Vector<Object*>::isEmpty (); }
    int32 count () const override { return Vector<Object*>::count (); }
    Object* at (int32 index) const override { return Vector<Object*>::at (index); }
    int32 indexOfEqual (const Object& object) const override;
    int32 indexOf (const Object* object) const override;
    bool add (Object* object) override;             ///< false for null or when growing failed
    bool remove (Object* object) override;
    void removeAll () override;
    Object* findEqual (const Object& object) const override;
    bool addSorted (Object* object) override;

    using Container::copyFrom;                      ///< clones of the other's elements, not its raw pointers

    Object* clone () const override;                ///< clones of the elements, the same owns-objects flag

    void sort ();                                   ///< by the elements' compare
    void sort (CompareFunction compare);            ///< by the caller's comparison
    Object* binarySearch (const Object& object) const;      ///< in a sorted array, by compare; null when absent
    int32 binarySearchIndex (const Object& object) const;   ///< its index, or -1
};

/// Walks an ObjectArray by index; the array must outlive it.
class ObjectArrayIterator : public Iterator, public VectorIterator<Object*>
{
public:
    explicit ObjectArrayIterator (const ObjectArray& array) : VectorIterator<Object*> (array) {}

    void first () override { VectorIterator<Object*>::first (); }
    void last () override { VectorIterator<Object*>::last (); }
    Object* next () override { return VectorIterator<Object*>::next (); }
    Object* previous () override { return VectorIterator<Object*>::previous (); }
    // IUnknownIterator
    bool done () override { return VectorIterator<Object*>::done (); }
};

} // namespace Tyx
