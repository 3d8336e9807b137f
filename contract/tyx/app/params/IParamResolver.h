#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IParameter;

/// Answers the object a parameter stands for; a controller offers it itself or as its extension "Resolver".
class IParamResolver : public IUnknown
{
public:
    /// The object behind the parameter, or null; no reference is added for the caller.
    virtual IUnknown* resolveParameter (IParameter* parameter) = 0;

    static constexpr UIDBytes iid = uidFromText ("{91b1c554-2717-447f-866a-376607f88106}");
};

} // namespace Tyx
