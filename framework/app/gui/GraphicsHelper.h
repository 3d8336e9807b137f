#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/gui/IGraphicsPath.h"

namespace Tyx {

/// Drawing objects the GUI module makes for the program.
class GraphicsHelper
{
public:
    /// A new empty path of lines; null without the GUI module.
    static AutoPtr<IGraphicsPath> createPath ();
};

} // namespace Tyx
