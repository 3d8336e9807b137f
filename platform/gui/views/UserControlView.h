#pragma once

#include "views/View.h"
#include "tyx/gui/IUserControlHost.h"
#include "tyx/app/gui/IUserControl.h"

namespace Tyx::Gui {

/// Hosts a control the program draws: holds it and hands it every event of the view.
class UserControlView : public View, public IUserControlHost
{
public:
    ~UserControlView () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return View::retain (); }
    uint32 release () override { return View::release (); }

    // IView
    bool handleEvent (GUIEvent& event) override;

    // IUserControlHost
    void setUserControl (IUserControl* control) override;
    IUserControl* getUserControl () override { return control; }

protected:
    void sendViewEvent (int32 code, int64 value, const Rect& rect) override;
    void sendChildSized (View* child, const Rect& childSize) override;
    bool handleOwnEvent (GUIEvent& event) override;      ///< its control decides

private:
    AutoPtr<IUserControl> control;
};

} // namespace Tyx::Gui
