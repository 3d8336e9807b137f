#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class Variant;

/// Reaches a Variant held by an object (a boxed variant, the entries of list parameters).
class IVariant : public IUnknown
{
public:
    virtual void setVariant (const Variant& value) = 0;    ///< copies in, with a reference where the value holds one
    virtual void getVariant (Variant& value) = 0;          ///< copies out, with a reference where the object holds one

    static constexpr UIDBytes iid = uidFromText ("{bc561730-096d-4fb9-b6c1-f152a98eee7c}");
};

} // namespace Tyx
