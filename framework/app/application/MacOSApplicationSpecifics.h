#pragma once

#include "app/application/ApplicationSpecifics.h"

namespace Tyx {

/// The application specifics the application always makes; it adds nothing to its base.
class MacOSApplicationSpecifics : public ApplicationSpecifics
{
    TYX_DECLARE_CLASS (MacOSApplicationSpecifics, ApplicationSpecifics)

public:
    MacOSApplicationSpecifics () = default;
    MacOSApplicationSpecifics (const MacOSApplicationSpecifics&) = default; ///< the Component copy
    Object* clone () const override { return new MacOSApplicationSpecifics (*this); }
};

} // namespace Tyx
