#pragma once

#include "core/containers/Container.h"

namespace Tyx {

class LinkableList;
class LinkableListIterator;

/// An object that carries its own list links, so that a LinkableList needs no nodes. It belongs to at most
/// one list at a time.
class Linkable : public Object
{
    TYX_DECLARE_CLASS (Linkable, Object)

public:
    Linkable () = default;
    Linkable (const Linkable&) : Object () {}       ///< a copy is unlinked
    Linkable& operator= (const Linkable&) { return *this; }
    ~Linkable () override;                                      ///< leaves its list first

    Linkable* getNext () const { return nextLink; }             ///< the next element of its list, or null
    Linkable* getPrevious () const { return previousLink; }     ///< the previous element, or null
    bool isLinked () const { return list != nullptr; }          ///< it is in a list

    Object* clone () const override;                            ///< a new unlinked Linkable

private:
    friend class LinkableList;

    Linkable* nextLink = nullptr;
    Linkable* previousLink = nullptr;
    const LinkableList* list = nullptr;     ///< the list it is in, so that no other list can unlink it
};

/// A container of Linkables, chained by their own links. Objects of other classes are refused.
class LinkableList : public Container
{
    TYX_DECLARE_CLASS (LinkableList, Container)

public:
    LinkableList () = default;
    LinkableList (const LinkableList&) = delete;
    LinkableList& operator= (const LinkableList&) = delete;
    ~LinkableList () override;

    Linkable* getFirst () const { return head; }    ///< the head, or null
    Linkable* getLast () const { return tail; }     ///< the tail, or null

    // Container
    Iterator* newIterator () const override;
    bool isEmpty () const override { return head == nullptr; }
    int32 count () const override;
    Object* at (int32 index) const override;
    int32 indexOfEqual (const Object& object) const override;
    int32 indexOf (const Object* object) const override;
    bool add (Object* object) override;             ///< false unless an unlinked Linkable
    bool remove (Object* object) override;          ///< false unless a Linkable of this list
    void removeAll () override;
    Object* findEqual (const Object& object) const override;
    bool addSorted (Object* object) override;       ///< false unless an unlinked Linkable

private:
    friend class LinkableListIterator;

    Linkable* head = nullptr;
    Linkable* tail = nullptr;
    mutable LinkableListIterator* iterators = nullptr;      ///< every live iterator (not owned)

    void insertBefore (Linkable* before, Linkable* element);   // before null: at the end
    void unregisterIterator (LinkableListIterator* iterator) const;
};

/// Walks a LinkableList; reports done once the list is gone or emptied.
class LinkableListIterator : public Iterator
{
public:
    explicit LinkableListIterator (const LinkableList& list);
    ~LinkableListIterator () override;

    void first () override;                 ///< to the head
    void last () override;                  ///< to the tail
    Object* next () override;               ///< the current element, then the one after it; null without one
    Object* previous () override;           ///< the current element, then the one before it; null without one
    // IUnknownIterator
    bool done () override { return current == nullptr; }

private:
    friend class LinkableList;

    const LinkableList* list;
    Linkable* current;
    LinkableListIterator* nextRegistered = nullptr;
};

} // namespace Tyx
