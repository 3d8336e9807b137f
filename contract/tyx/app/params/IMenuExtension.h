#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// Lets the controller of a menu parameter add to the menu while it is built.
class IMenuExtension : public IUnknown
{
public:
    /// Tells a controller that observes the message "extendMenu" with the menu; nothing otherwise.
    virtual void extendMenu (IUnknown* menu) = 0;

    static constexpr UIDBytes iid = uidFromText ("{a019385a-e02c-46e1-9fe9-e08352860244}");
};

} // namespace Tyx
