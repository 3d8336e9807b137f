#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IParameter;

/// A second name and tag for a parameter that lives elsewhere: every value, range, state and text goes to it.
class IAliasParameter : public IUnknown
{
public:
    virtual void setTarget (IParameter* target) = 0;    ///< not retained; null unbinds

    static constexpr UIDBytes iid = uidFromText ("{18de48ee-1b7a-462f-9e24-f9386db892ea}");
};

} // namespace Tyx
