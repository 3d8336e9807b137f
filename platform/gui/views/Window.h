#pragma once

#include "loop/CalloutList.h"
#include "views/View.h"
#include "tyx/gui/IScrollView.h"
#include "tyx/gui/IWindow.h"
#include "tyx/gui/IWindowEvents.h"
#include "tyx/gui/IWindowSizeLimits.h"

namespace Tyx::Gui {

class WindowManager;

/// A headless window: the top view of its tree, with a title.
class Window : public View, public IWindow, public IWindowFrame, public IWindowSizeLimits, public IActivity
{
public:
    explicit Window (WindowManager& manager);

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return View::retain (); }
    uint32 release () override { return View::release (); }

    // IWindow
    IView* getView () override { return this; }
    void getTitle (String& text) override { text = title; }
    void setTitle (const String& text) override { title = text; }
    bool isOpen () override { return open; }
    void close () override;             ///< a window made around a view hands it back; handlers hear "destroyed"
    IUnknown* getFocusObject () override;
    int32 holdUpdates (int32 hold) override;
    int32 getUpdateHold () override { return updateHold; }

    // IActivity
    bool isActive () override { return open && active; }
    void setActive (bool state) override { active = state; }

    // IWindowFrame
    void addEventHandler (IWindowEventHandler* handler) override { handlers.add (handler); }
    void removeEventHandler (IWindowEventHandler* handler) override { handlers.remove (handler); }
    void show () override { shown = true; }
    void activate () override { activations++; }
    bool isVisible () override { return open && shown; }
    bool requestClose () override;
    int32 countActivations () override { return activations; }

    // IWindowSizeLimits
    void getSizeLimits (WindowSizeLimits& result) override { result = limits; }
    void setSizeLimits (const WindowSizeLimits& newLimits) override { limits = newLimits; }

    /// Makes the view the window's content (the window made around a view).
    void setContent (View* view);

protected:
    IWindow* asWindow () override { return this; }

private:
    WindowManager& manager;
    String title;
    bool open = true;
    bool shown = true;
    int32 activations = 0;
    int32 updateHold = 0;
    bool active = true;
    WindowSizeLimits limits;
    AutoPtr<View> content;
    CalloutList<IWindowEventHandler> handlers;
};

} // namespace Tyx::Gui
