/*
 * Implements a headless window: a view at the top of its tree, registered with a WindowManager,
 * which keeps frame, activity and size-limit state as plain fields. close detaches the content
 * view, leaves the manager's list and then tells the handlers that the window is destroyed.
 * requestClose lets the handlers refuse before it calls close.
 */
#include "views/Window.h"

#include "views/WindowManager.h"

namespace Tyx::Gui {

Window::Window (WindowManager& manager) : manager (manager) {}

tresult Window::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IWindow> (this, iid, object) || answerInterface<IWindowFrame> (this, iid, object) ||
        answerInterface<IWindowSizeLimits> (this, iid, object) || answerInterface<IActivity> (this, iid, object))
        return kResultOk;
    return View::queryInterface (iid, object);
}

void Window::close ()
{
    if (!open)
        return;
    // The manager's list may hold the last reference, and forget drops it before the handlers have
    // run.
    const auto keep = retained (this);
    open = false;
    if (content)
    {
        remove (content);
        content = nullptr;
    }
    manager.forget (this);
    WindowEvent event;
    event.type = kWindowDestroyed;
    event.window = this;
    handlers.walk ([&event] (IWindowEventHandler* handler, auto&&) {
        handler->onWindowEvent (event);
        return false;
    });
    handlers.clear ();
}

IUnknown* Window::getFocusObject ()
{
    View* focused = findFocusedView ();
    return focused ? static_cast<IView*> (focused) : nullptr;
}

int32 Window::holdUpdates (int32 hold)
{
    const int32 previous = updateHold;
    updateHold = hold;
    return previous;
}

bool Window::requestClose ()
{
    if (!open)
        return false;
    const auto keep = retained (this);
    WindowEvent event;
    event.type = kWindowCloseRequested;
    event.window = this;
    // refused is true when a handler answers false to the close request.
    const bool refused = handlers.walk ([&event] (IWindowEventHandler* handler, auto&&) { return !handler->onWindowEvent (event); });
    if (!refused)
        close ();
    // Reports whether the window ended up closed.
    return !isOpen ();
}

void Window::setContent (View* view)
{
    // add fails for a view that already has a parent, so such a view never becomes content.
    if (!view || !add (view))
        return;
    content.share (view);
    // The window takes the content's rectangle as its own size.
    setSize (view->getSize (), 0);
}

} // namespace Tyx::Gui
