#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IParameter;

/// An ordered group of sub-parameters.
class IStructuredParameter : public IUnknown
{
public:
    virtual void reserved1 () = 0;                          ///< kept for the slot order; does nothing
    virtual void reserved2 () = 0;                          ///< kept for the slot order; does nothing
    virtual int32 countParameters () = 0;
    virtual IParameter* getParameter (int32 index) = 0;    ///< no reference added; null outside 0..count-1

    static constexpr UIDBytes iid = uidFromText ("{c8b4992d-f767-457d-b52f-ca2c3abeb40c}");
};

} // namespace Tyx
