#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// Something that is switched on and off (a component, a view) and announces it to its observers with the
/// messages "activate" and "deactivate". What AutoSignalSink and ActivationDelegate watch and drive.
class IActivatable : public IUnknown
{
public:
    virtual bool isActive () = 0;           ///< switched on
    virtual void activate () = 0;           ///< called when the watched object was switched on
    virtual void deactivate () = 0;         ///< called when the watched object was switched off

    static constexpr UIDBytes iid = uidFromText ("{6a1f3c58-2e94-4b7d-9c06-d83e5b12a7f4}");
};

} // namespace Tyx
