#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// The object a context event carries: the view that takes the event names the thing the menu is about, so
/// the menu's handlers act on what the user pointed at.
class IContextMenuRequest : public IUnknown
{
public:
    /// The thing the menu is about; the request holds a reference, null clears it. A later call replaces it.
    virtual void setItem (IUnknown* item) = 0;
    /// Borrowed; null when no handler named one.
    virtual IUnknown* getItem () = 0;

    static constexpr UIDBytes iid = uidFromText ("{3d8b5e21-9c47-4a0f-b6e3-52f1a8c07d94}");
};

} // namespace Tyx
