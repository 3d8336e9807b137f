#pragma once

// Objects and views for the GUI module's tests, made the way the program makes them: by class through the plug-in manager.

#include "tyx/gui/IView.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"
#include "tyx/base/Unknown.h"

namespace Tyx::Testing {

/// A new object of the class (count 1) answering `I`, or null when the class is not registered or does not.
template <class I>
AutoPtr<I> makeByClass (UIDRef classID)
{
    void* object = nullptr;
    if (GetPlugInManager ()->createInstance (classID, I::iid, &object) != kResultOk || !object)
        return AutoPtr<I> ();
    return adopt (static_cast<I*> (object));
}

/// A new view of the class (count 1), or null when the class is not registered.
inline AutoPtr<IView> makeView (UIDRef classID, const Rect& size = Rect ())
{
    AutoPtr<IView> view = makeByClass<IView> (classID);
    if (view)
        view->setSize (size, 0);
    return view;
}

} // namespace Tyx::Testing
