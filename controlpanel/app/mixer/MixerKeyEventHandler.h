#pragma once

#include "core/objects/Object.h"
#include "core/objects/ObservedPtr.h"
#include "tyx/gui/IWindowEvents.h"

namespace Veltaron {

class MixerComponent;

/// The key handler a mixer registers with the GUI module for its lifetime: it hands every event to the mixer
/// and takes nothing once the mixer is gone.
class MixerKeyEventHandler : public Tyx::Object, public Tyx::IUIEventHandler
{
    TYX_DECLARE_CLASS (MixerKeyEventHandler, Tyx::Object)

public:
    explicit MixerKeyEventHandler (MixerComponent* mixer = nullptr);

    // IUnknown
    Tyx::tresult queryInterface (Tyx::UIDRef iid, void** object) override;
    Tyx::uint32 retain () override { return Object::retain (); }
    Tyx::uint32 release () override { return Object::release (); }

    // IUIEventHandler
    bool handleEvent (Tyx::GUIEvent& event) override;  ///< the mixer's answer; false without a mixer

private:
    Tyx::ObservedPtr<MixerComponent> mixer;
};

} // namespace Veltaron
