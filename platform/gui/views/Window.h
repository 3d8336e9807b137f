#pragma once

#include "views/View.h"
#include "tyx/gui/IWindow.h"

namespace Tyx::Gui {

class WindowManager;

/// A headless window: the top view of its tree, with a title.
class Window : public View, public IWindow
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
    void close () override;

protected:
    IWindow* asWindow () override { return this; }

private:
    WindowManager& manager;
    String title;
    bool open = true;
};

} // namespace Tyx::Gui
