#pragma once

#include "loop/CalloutList.h"
#include "views/Window.h"
#include "tyx/gui/IWindowEvents.h"
#include "tyx/gui/IWindowManager.h"
#include "tyx/base/Unknown.h"

#include <vector>

namespace Tyx::Gui {


/// The open windows, in opening order.
class WindowManager : public Unknown, public IWindowManager, public IUIEventHandlerList
{
public:
    /// A new open window around the view (which must have no parent), titled with the view's title; null otherwise.
    Window* openViewWindow (View* view);
    /// Forgets the key handlers.
    void clearHandlers () { keyHandlers.clear (); }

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

    // IUIEventHandlerList
    void addHandler (IUIEventHandler* handler) override { keyHandlers.add (handler); }
    void removeHandler (IUIEventHandler* handler) override { keyHandlers.remove (handler); }
    bool dispatchKeyEvent (GUIEvent& event) override;
    int32 countHandlers () override { return keyHandlers.count (); }

private:
    CalloutList<IUIEventHandler> keyHandlers;
    std::vector<AutoPtr<Window>> windows;
};

} // namespace Tyx::Gui
