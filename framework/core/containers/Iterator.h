#pragma once

#include "core/objects/Object.h"

namespace Tyx {

class Container;

/// Walks the objects of a container; visible to scripts and, as IUnknownIterator, to other modules.
/// Holds no reference to what it walks unless it is a HoldingIterator.
class Iterator : public Object, public IUnknownIterator
{
    TYX_DECLARE_CLASS (Iterator, Object)

public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    virtual void first () = 0;              ///< stands on the first element
    virtual void last () = 0;               ///< stands on the last element
    virtual Object* next () = 0;            ///< the current element, then one step on; null at the end
    virtual Object* previous () = 0;        ///< the current element, then one step back; null at the start

    // IUnknownIterator
    IUnknown* nextUnknown () override;      ///< next, as the element's canonical IUnknown

    // IObject
    bool invokeMethod (Variant& result, Message& call) override;
};

/// Forwards every step to another iterator that it holds a reference to.
class IteratorDelegate : public Iterator
{
public:
    explicit IteratorDelegate (Iterator* adopted) : inner (adopted) {}     ///< takes over the reference

    void first () override;
    void last () override;
    Object* next () override;
    Object* previous () override;
    // IUnknownIterator
    bool done () override;

protected:
    AutoPtr<Iterator> inner;
};

/// An IteratorDelegate that also keeps the container it walks alive: what scripts are handed.
class HoldingIterator : public IteratorDelegate
{
public:
    /// Retains the container; takes over the iterator's reference.
    HoldingIterator (Container* container, Iterator* adopted);
    ~HoldingIterator () override;

private:
    AutoPtr<Container> container;
};

} // namespace Tyx
