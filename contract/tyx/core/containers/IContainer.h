#pragma once

#include "tyx/core/objects/IObject.h"

namespace Tyx {

/// A collection that other modules and scripts can walk.
class IContainer : public IUnknown
{
public:
    virtual IUnknownIterator* createIterator () = 0;    ///< a new iterator (count 1), or null

    static constexpr UIDBytes iid = uidFromText ("{703469c0-5c71-4488-9c9f-93db435e72e8}");
};

} // namespace Tyx
