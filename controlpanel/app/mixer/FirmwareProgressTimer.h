#pragma once

#include "app/gui/IdleClient.h"
#include "core/objects/Object.h"
#include "veltaron/DeviceInterface.h"

namespace Veltaron {

/// Moves the firmware progress bar over the expected duration while the plug-in's upgrade runs: every 100 ms
/// the elapsed share of the duration, and 2.0 (a full bar) once the duration has passed.
class FirmwareProgressTimer : public Tyx::Object, public Tyx::IdleClient
{
    TYX_DECLARE_CLASS (FirmwareProgressTimer, Tyx::Object)

public:
    static constexpr Tyx::int64 kPeriod = 100;     ///< milliseconds between ticks

    /// Takes the start time and starts the timer.
    explicit FirmwareProgressTimer (Tyx::int32 duration = 0, ProgressFunction callback = nullptr);
    ~FirmwareProgressTimer () override;             ///< stops the timer

    // IUnknown
    Tyx::tresult queryInterface (Tyx::UIDRef iid, void** object) override;   ///< ITimerTask too
    Tyx::uint32 retain () override { return Object::retain (); }
    Tyx::uint32 release () override { return Object::release (); }

    void onIdleTimer () override;
    void stop () { stopTimer (); }                  ///< no tick after this

private:
    Tyx::int64 start;
    Tyx::int32 duration;
    ProgressFunction callback;
};

} // namespace Veltaron
