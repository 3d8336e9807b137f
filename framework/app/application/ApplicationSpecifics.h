#pragma once

#include "app/components/Component.h"

namespace Tyx {

/// The application's platform part: a child component named "ApplicationSpecifics" that takes part in the
/// tree's initialise and terminate like any other.
class ApplicationSpecifics : public Component
{
    TYX_DECLARE_CLASS (ApplicationSpecifics, Component)

public:
    ApplicationSpecifics () : Component (String ("ApplicationSpecifics")) {}
    ApplicationSpecifics (const ApplicationSpecifics&) = default; ///< the Component copy
    Object* clone () const override { return new ApplicationSpecifics (*this); }

    /// The platform's variant (the caller's new reference), which the application adds as its child.
    static ApplicationSpecifics* create ();
};

} // namespace Tyx
