#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IMenu;

/// Adds a controller's own items to a context menu that the GUI module is building.
class IContextMenuHandler : public IUnknown
{
public:
    /// Adds items (title, category, command name) to the menu; kResultOk when items were added, kNotImplemented
    /// when the handler has none.
    virtual tresult appendContextMenu (IMenu& menu) = 0;

    static constexpr UIDBytes iid = uidFromText ("{bae9709a-af57-439b-9809-8e9808468da2}");
};

} // namespace Tyx
