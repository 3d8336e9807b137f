#pragma once

#include "core/uid/IClassFactory.h"

namespace Tyx {

class CString;
class IAttributeFilter;
class MutableCString;
class Variant;

/// An ordered list of attributes: ids (8-bit texts) with Variant values, and queues of values under one id.
class IAttributeList : public IClassAllocator
{
public:
    /// Value-storing flags of setAttribute and queueAttribute (they matter for object values only).
    enum StoreFlags : int32
    {
        kAdopt = 1,     ///< the entry takes over the caller's reference
        kClone = 2,     ///< the entry stores a clone that it owns
        kShare = 4      ///< the entry retains the object
    };

    virtual bool isEmpty () const = 0;
    virtual int32 count () const = 0;
    virtual bool getIDAt (MutableCString& id, int32 index) const = 0;
    virtual bool getValueAt (Variant& value, int32 index) const = 0;
    virtual bool setAttribute (const CString& id, const Variant& value, int32 flags) = 0;
    virtual bool getAttribute (Variant& value, const CString& id) const = 0;
    virtual bool queueAttribute (const CString& id, const Variant& value, int32 flags) = 0;
    virtual bool unqueueAttribute (const CString& id, Variant& value) = 0;
    virtual bool contains (const CString& id) const = 0;
    virtual bool remove (const CString& id) = 0;
    virtual void removeAll () = 0;
    virtual void copyFrom (const IAttributeList& other) = 0;
    virtual void addFrom (const IAttributeList& other, IAttributeFilter* filter) = 0;

    static constexpr UIDBytes iid = uidFromText ("{6bb2c332-0137-4820-b137-4701b390e512}");
};

} // namespace Tyx
