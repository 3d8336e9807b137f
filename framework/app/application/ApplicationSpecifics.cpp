/*
 * Registers the platform-part classes and makes create always return the macOS variant, which the
 * application adds as its child.
 */
#include "app/application/ApplicationSpecifics.h"

#include "app/application/MacOSApplicationSpecifics.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (ApplicationSpecifics, Component);
TYX_DEFINE_CLASS_HIDDEN (MacOSApplicationSpecifics, ApplicationSpecifics);

ApplicationSpecifics* ApplicationSpecifics::create ()
{
    return new MacOSApplicationSpecifics;
}

} // namespace Tyx
