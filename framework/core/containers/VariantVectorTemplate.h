#pragma once

#include "core/containers/UnknownList.h"
#include "tyx/core/containers/IArrayObject.h"
#include "core/containers/Vector.h"
#include "tyx/base/Unknown.h"
#include "tyx/base/Variant.h"

namespace Tyx {

/// A reference-counted vector of values offering IMutableArray, so that UnknownList::convert and outside
/// components see it as an IArrayObject.
template <class T>
class VariantVectorTemplate : public Unknown, public IMutableArray
{
public:
    explicit VariantVectorTemplate (int32 growStep = 10) : values (growStep) {}

    const Vector<T>& getValues () const { return values; }     ///< the values in order

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && (answerInterface<IMutableArray> (this, iid, object)
                       || answerInterface<IArrayObject> (this, iid, object)))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IArrayObject
    int32 count () override { return values.count (); }
    /// A copy that holds its own reference to a text or object; empty outside 0..count-1.
    void getValue (Variant& value, int32 index) override
    {
        value = values.at (index);
        value.share ();
    }

    // IMutableArray
    bool append (const Variant& value) override
    {
        T held (value);
        held.share ();
        return values.add (held);
    }

private:
    Vector<T> values;
};

} // namespace Tyx
