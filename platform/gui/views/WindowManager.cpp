#include "views/WindowManager.h"

#include "views/Window.h"
#include "tyx/app/application/IApplication.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/ViewAttributes.h"

#include <algorithm>

namespace Tyx::Gui {

tresult WindowManager::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IWindowManager> (this, iid, object) || answerInterface<IUIEventHandlerList> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

IWindow* WindowManager::openApplicationWindow (IApplication* application, int32 mode, bool flag)
{
    if (!application)
        return nullptr;
    auto window = makeAuto<Window> (*this);
    window->setTitle (application->getTitle ());
    window->setSize (Rect (0, 0, 800, 600), 0);
    window->setProperty ("openMode", Variant (mode));
    window->setProperty ("openFlag", Variant (static_cast<int32> (flag)));
    windows.push_back (window);
    return window.get ();
}

Window* WindowManager::openViewWindow (View* view)
{
    if (!view || view->getParent ())
        return nullptr;
    auto window = makeAuto<Window> (*this);
    Variant title;
    String text;
    if (view->getAttribute (title, kAttrTitle) && title.toString (text))
        window->setTitle (text);
    window->setContent (view);
    windows.push_back (window);
    return window.get ();
}

bool WindowManager::dispatchKeyEvent (GUIEvent& event)
{
    return keyHandlers.walk ([&event] (IUIEventHandler* handler, auto&&) { return handler->handleEvent (event); });
}

IWindow* WindowManager::getWindow (int32 index)
{
    if (index < 0 || index >= countWindows ())
        return nullptr;
    return windows[static_cast<size_t> (index)].get ();
}

void WindowManager::forget (Window* window)
{
    // Held until it is out of the list, which may hold the last reference.
    AutoPtr<Window> keep;
    keep.share (window);
    std::erase_if (windows, [window] (const AutoPtr<Window>& w) { return w.get () == window; });
}

void WindowManager::closeAll ()
{
    while (!windows.empty ())
    {
        AutoPtr<Window> last = windows.back ();
        last->close ();
        // A window that was closed already but somehow still listed must not keep the loop going.
        std::erase_if (windows, [&last] (const AutoPtr<Window>& w) { return w.get () == last.get (); });
    }
}

void WindowManager::redrawInvalidViews ()
{
    // A redraw may close any window, another one included: a closed window is not drawn again.
    for (auto& window : std::vector<AutoPtr<Window>> (windows))
        if (window->isOpen ())
            window->redrawInvalid ();
}

} // namespace Tyx::Gui
