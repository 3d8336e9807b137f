#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// The life cycle of a node of the component tree; each operation walks the node's children.
class IComponent : public IUnknown
{
public:
    virtual tresult initialize (IUnknown* context) = 0;    ///< 0, or the first failing child's result
    virtual tresult terminate () = 0;                       ///< children last to first; 0
    virtual bool canTerminate () = 0;                       ///< false when any child refuses

    static constexpr UIDBytes iid = uidFromText ("{11688bdb-f961-4535-acda-1d29758ec6c8}");
};

} // namespace Tyx
