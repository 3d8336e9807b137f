#pragma once

#include "views/View.h"
#include "tyx/gui/IContainerView.h"

namespace Tyx::Gui {

/// The standard container: child views, the object it shows and the controller it reports (attribute 6).
class ContainerView : public View, public IContainerView, public IViewExtra
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return View::retain (); }
    uint32 release () override { return View::release (); }

    // IContainerView
    void setObject (IUnknown* newObject) override { object.share (newObject); }
    IUnknown* getObject () override { return object; }
    void setController (IUnknown* newController) override { controller.share (newController); }
    IUnknown* getController () override { return controller; }

    // IViewExtra
    void setExtra (int64 value) override { extra = value; }
    int64 getExtra () override { return extra; }

private:
    AutoPtr<IUnknown> object;
    int64 extra = 0;
};

} // namespace Tyx::Gui
