#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// Picks objects: the browser's node searches (findChildNode, stepNode) ask it about each node they reach,
/// given as the node's object interface.
class IObjectFilter : public IUnknown
{
public:
    virtual bool accept (IUnknown* object) = 0; ///< the object is one of those wanted

    static constexpr UIDBytes iid = uidFromText ("{f7000b25-dec6-4cbd-b652-4c5fb3149e96}");
};

} // namespace Tyx
