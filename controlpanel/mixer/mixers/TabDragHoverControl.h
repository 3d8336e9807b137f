#pragma once

#include "app/controls/UserControl.h"
#include "app/gui/IdleClient.h"

namespace Tyx {
class IParameter;
}

namespace Veltaron {
class DeviceComponent;
}

namespace Devices {

/// An invisible control over a tab of the Kesh page: a Kesh preset file held over it for half a second
/// switches the page to its tab; dropped on it, the page loads the file.
class TabDragHoverControl : public Tyx::UserControl, public Tyx::IdleClient
{
    TYX_DECLARE_CLASS (TabDragHoverControl, Tyx::UserControl)

public:
    static constexpr Tyx::int64 kHoverTime = 500;       ///< milliseconds over the tab before it switches

    /// Created by name it has no parameter and no page.
    explicit TabDragHoverControl (const Tyx::Rect& size = Tyx::Rect (), Tyx::IParameter* pageParameter = nullptr,
                                  Veltaron::DeviceComponent* page = nullptr);

    // IUnknown
    Tyx::tresult queryInterface (Tyx::UIDRef iid, void** object) override;    ///< ITimerTask too
    Tyx::uint32 retain () override { return UserControl::retain (); }
    Tyx::uint32 release () override { return UserControl::release (); }

    // AbstractUserControl
    void onAttached (Tyx::int64 value) override;   ///< "tabvalue"; the whole parent view
    bool onDragEnter (Tyx::DragEvent& event) override;
    bool onDragOver (Tyx::DragEvent& event) override;
    bool onDragLeave (Tyx::DragEvent& event) override;
    bool onDrop (Tyx::DragEvent& event) override;
    // IdleClient
    void onIdleTimer () override;                   ///< the page parameter becomes the tab value

    Tyx::int32 getTabValue () const { return tabValue; }

private:
    Tyx::IParameter* pageParameter = nullptr;       ///< borrowed: the page outlives its views
    Veltaron::DeviceComponent* page = nullptr;      ///< borrowed, as the parameter
    Tyx::int32 tabValue = 0;
};

} // namespace Devices
