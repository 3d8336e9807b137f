#pragma once

#include "tyx/gui/IWindowSizeLimits.h"
#include "views/View.h"

namespace Tyx::Gui {

/// The bar between two views of a box layout (kDividerClass). It keeps the size limits the program gives it
/// (IWindowSizeLimits, as a window does) and nothing else; headless, nobody drags it.
class Divider : public View, public IWindowSizeLimits
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return View::retain (); }
    uint32 release () override { return View::release (); }

    // IWindowSizeLimits
    void getSizeLimits (WindowSizeLimits& result) override { result = limits; }
    void setSizeLimits (const WindowSizeLimits& newLimits) override { limits = newLimits; }

private:
    WindowSizeLimits limits;
};

} // namespace Tyx::Gui
