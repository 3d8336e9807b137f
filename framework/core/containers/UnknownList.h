#pragma once

#include "tyx/core/containers/IArrayObject.h"
#include "tyx/core/containers/IUnknownList.h"
#include "core/containers/LinkedList.h"
#include "tyx/base/Unknown.h"

namespace Tyx {

class Variant;

class UnknownIterator;

/// The list behind IUnknownList.
class UnknownList : public Unknown, public IUnknownList
{
public:
    UnknownList () = default;
    UnknownList (const UnknownList&) = delete;
    UnknownList& operator= (const UnknownList&) = delete;
    ~UnknownList () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IContainer
    IUnknownIterator* createIterator () override;

    // IUnknownList
    bool isEmpty () override { return list.isEmpty (); }
    IUnknown* getFirst () override { return list.getFirst (); }
    IUnknown* getLast () override { return list.getLast (); }
    bool contains (IUnknown* object) override;
    bool add (IUnknown* object, bool share) override;       ///< false for null or when out of memory
    bool remove (IUnknown* object) override;
    void removeAll () override;

    int32 count () const { return list.count (); }          ///< walks the list
    UnknownIterator* newIterator ();                        ///< a new iterator (count 1) at the first element

    /// The object as a list (a new reference): the object itself when it is a list; the objects among an
    /// array's values; else a list holding just the object. Null for null.
    static IUnknownList* convert (IUnknown* object);

private:
    friend class UnknownIterator;

    LinkedList<IUnknown*> list;
    UnknownIterator* iterators = nullptr;       ///< every live iterator (not owned)
};

/// Walks an UnknownList. It keeps the list alive; removing the element it stands on moves it on.
class UnknownIterator : public Unknown, public IUnknownIterator
{
public:
    explicit UnknownIterator (UnknownList& list);       ///< retains the list
    ~UnknownIterator () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IUnknownIterator
    bool done () override { return current == nullptr; }
    IUnknown* nextUnknown () override;

private:
    friend class UnknownList;

    AutoPtr<UnknownList> owner;
    LinkedList<IUnknown*>::Node* current;
    UnknownIterator* nextRegistered = nullptr;
};

} // namespace Tyx
