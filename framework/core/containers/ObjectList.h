#pragma once

#include "core/containers/Container.h"
#include "core/containers/LinkedList.h"

namespace Tyx {

class ObjectListIterator;

/// A container that keeps its objects in a linked list. It knows every live iterator made on it, so an
/// element can be removed during a walk: iterators standing on it move on, and none reads a freed node.
class ObjectList : public Container, public LinkedList<Object*>
{
    TYX_DECLARE_CLASS (ObjectList, Container)

public:
    ObjectList () = default;
    ObjectList (const ObjectList&) = delete;        ///< ownership cannot be copied; use clone
    ObjectList& operator= (const ObjectList&) = delete;
    ~ObjectList () override;

    // Container
    Iterator* newIterator () const override;
    bool isEmpty () const override { return LinkedList<Object*>::isEmpty (); }
    int32 count () const override { return LinkedList<Object*>::count (); }
    Object* at (int32 index) const override { return LinkedList<Object*>::at (index); }
    int32 indexOfEqual (const Object& object) const override;
    int32 indexOf (const Object* object) const override;
    bool add (Object* object) override;             ///< false for null or when no node could be made
    bool remove (Object* object) override;
    void removeAll () override;
    Object* findEqual (const Object& object) const override;
    bool addSorted (Object* object) override;

    Object* clone () const override;                ///< a new list of clones of the elements

protected:
    /// Makes a list of the same class for clone.
    virtual ObjectList* newList () const { return new ObjectList; }

private:
    friend class ObjectListIterator;

    // Nodes leave the list only through remove and removeAll, which move the iterators off them first.
    using LinkedList<Object*>::removeNode;
    using LinkedList<Object*>::insertNodeBefore;

    mutable ObjectListIterator* iterators = nullptr;    ///< every live iterator, newest first (not owned)

    void unregisterIterator (ObjectListIterator* iterator) const;
};

/// An ObjectList of its own class: what archives name "ObjectStack".
class ObjectStack : public ObjectList
{
    TYX_DECLARE_CLASS (ObjectStack, ObjectList)

protected:
    ObjectList* newList () const override { return new ObjectStack; }
};

/// Walks an ObjectList by node. It holds no reference to the list: when the list goes, it reports done.
class ObjectListIterator : public Iterator, public ListIterator<Object*>
{
public:
    explicit ObjectListIterator (const ObjectList& list);
    ~ObjectListIterator () override;

    void first () override { ListIterator<Object*>::first (); }
    void last () override { ListIterator<Object*>::last (); }
    Object* next () override { return ListIterator<Object*>::next (); }
    Object* previous () override { return ListIterator<Object*>::previous (); }
    // IUnknownIterator
    bool done () override { return ListIterator<Object*>::done (); }

private:
    friend class ObjectList;

    const ObjectList* owner;                    ///< null once the list is gone
    ObjectListIterator* nextRegistered = nullptr;
};

} // namespace Tyx
