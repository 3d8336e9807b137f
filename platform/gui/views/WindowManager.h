#pragma once

#include "views/Window.h"
#include "tyx/gui/IWindowManager.h"
#include "tyx/base/Unknown.h"

#include <vector>

namespace Tyx::Gui {


/// The open windows, in opening order.
class WindowManager : public Unknown, public IWindowManager
{
public:
    /// A closed window leaves the list (it stays alive while someone holds it).
    void forget (Window* window);
    /// Closes every window, the last opened first.
    void closeAll ();
    /// Redraws every view of every window that has something invalid.
    void redrawInvalidViews ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IWindowManager
    IWindow* openApplicationWindow (IApplication* application, int32 mode, bool flag) override;
    int32 countWindows () override { return static_cast<int32> (windows.size ()); }
    IWindow* getWindow (int32 index) override;

private:
    std::vector<AutoPtr<Window>> windows;
};

} // namespace Tyx::Gui
