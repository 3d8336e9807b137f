#pragma once

#include "tyx/core/containers/IContainer.h"
#include "core/containers/Iterator.h"

namespace Tyx {

/// The abstract collection of framework objects. Whether it releases its elements on removal and destruction
/// is the owns-objects flag (clear by default).
class Container : public Object, public IContainer
{
    TYX_DECLARE_CLASS (Container, Object)

public:
    /// Bits of the flags word.
    enum Flags : int32
    {
        kOwnsObjects = 1 << 0       ///< removing an object releases it
    };

    /// How addFrom adds the other container's objects.
    enum AddMode : int32
    {
        kAddPointer = 0,            ///< the same pointer, no reference taken
        kAddShared = 1,             ///< the same pointer plus a reference
        kAddClone = 2               ///< a clone (objects whose clone is null are skipped)
    };

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    virtual Iterator* newIterator () const = 0;             ///< a new iterator (count 1) at the start, or null
    virtual bool isEmpty () const = 0;                      ///< no elements
    virtual int32 count () const = 0;                       ///< number of elements
    virtual Object* at (int32 index) const = 0;             ///< the element, or null outside 0..count-1
    virtual int32 indexOfEqual (const Object& object) const = 0;   ///< first element that equals it, or -1
    virtual int32 indexOf (const Object* object) const = 0; ///< by pointer identity, or -1
    virtual bool add (Object* object) = 0;                  ///< appends; the container takes what the flag says
    virtual bool remove (Object* object) = 0;               ///< never releases; false when absent
    virtual void removeAll () = 0;                          ///< releases the elements when it owns them
    virtual Object* findEqual (const Object& object) const = 0;    ///< first element that equals it, or null
    virtual bool addSorted (Object* object) = 0;            ///< before the first element that compares greater

    // IContainer
    IUnknownIterator* createIterator () override;

    void setOwnsObjects (bool state);                       ///< sets or clears the owns-objects flag
    bool ownsObjects () const { return (flags & kOwnsObjects) != 0; }   ///< whether removal releases

    /// Adds each object of the other container as the mode says.
    void addFrom (const Container& other, int32 mode);
    /// Adds clones of the other's objects and takes over its owns-objects flag.
    void copyFrom (const Container& other);

    bool save (const Storage& storage) const override;      ///< "count" and the elements queued under "items"
    bool load (const Storage& storage) override;            ///< takes ownership of the elements queued under "items"

    // IObject
    bool getProperty (Variant& value, const MemberID& id) override;
    bool invokeMethod (Variant& result, Message& call) override;

protected:
    int32 flags = 0;

    /// Releases the object when the container owns its objects.
    void releaseOwned (Object* object) const
    {
        if (object && ownsObjects ())
            object->release ();
    }
};

} // namespace Tyx
