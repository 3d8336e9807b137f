#pragma once

// Views for the GUI module's tests, made the way the program makes them: by class through the plug-in manager.

#include "tyx/gui/IView.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"
#include "tyx/base/Unknown.h"

namespace Tyx::Testing {

/// A new view of the class (count 1), or null when the class is not registered.
inline AutoPtr<IView> makeView (UIDRef classID, const Rect& size = Rect ())
{
    void* object = nullptr;
    if (GetPlugInManager ()->createInstance (classID, IView::iid, &object) != kResultOk)
        return AutoPtr<IView> ();
    AutoPtr<IView> view = adopt (static_cast<IView*> (object));
    view->setSize (size, 0);
    return view;
}

} // namespace Tyx::Testing
