#include "views/Window.h"

#include "views/WindowManager.h"

namespace Tyx::Gui {

Window::Window (WindowManager& manager) : manager (manager) {}

tresult Window::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IWindow> (this, iid, object))
        return kResultOk;
    return View::queryInterface (iid, object);
}

void Window::close ()
{
    if (!open)
        return;
    open = false;
    manager.forget (this);
}

} // namespace Tyx::Gui
