#pragma once

// Arrays of values that cross the module boundary: the object store fills one with the distinct values of a
// member, the framework reads it.

#include "tyx/base/Variant.h"

namespace Tyx {

/// An indexed collection of Variants.
class IArrayObject : public IUnknown
{
public:
    virtual int32 count () = 0;
    virtual void getValue (Variant& value, int32 index) = 0;   ///< empty outside 0..count-1

    static constexpr UIDBytes iid = uidFromText ("{929f632d-0b8f-4594-a50f-d33db19fa4c5}");
};

/// An array of values that an outside component can fill: count, get at an index, append.
class IMutableArray : public IArrayObject
{
public:
    /// Appends the value; the array keeps its own reference to a text or object. False when out of memory.
    virtual bool append (const Variant& value) = 0;

    static constexpr UIDBytes iid = uidFromText ("{5e0b9d47-8a1c-4f62-b3d5-7c2e91a4f608}");
};

} // namespace Tyx
