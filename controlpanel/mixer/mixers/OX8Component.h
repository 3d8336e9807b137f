#pragma once

#include "controlpanel/mixer/mixers/OrvantixComponent.h"

namespace Veltaron {

/// The mixer of the OX 8 (model code 258): three more view switches, selection that skips hidden strip groups,
/// and a window whose width follows the strips shown and the main monitor.
class OX8Component : public OrvantixComponent
{
    TYX_DECLARE_CLASS (OX8Component, OrvantixComponent)

public:
    enum Tags : Tyx::int32
    {
        kShowDawChannels = 15030,
        kShowAdatChannels = 15031,
        kShowMasterChannels = 15033
    };
    static constexpr Tyx::int32 kMaxMixerWidth = 1182;
    static constexpr Tyx::int32 kStripWidth = 74;
    static constexpr Tyx::int32 kWidestChannelArea = 740;

    explicit OX8Component (uint64_t deviceID = 0);

    /// The view switches only mark the layout for rebuilding; every other change goes on.
    Tyx::tresult paramChanged (Tyx::IParameter* parameter) override;
    void openWindow () override;                    ///< then the layout is rebuilt on the next tick
    bool canSelectChannel (Tyx::int32 index) override;
    Tyx::int32 getMaxMixerWidth () override { return kMaxMixerWidth; }
    Tyx::int32 getChannelAreaWidth () override;
    void updateDisplays () override;                ///< the layout when marked, then the tick
    void createParameters () override;

    bool isLayoutRebuildPending () const { return layoutRebuildPending; }

    static MixerComponent* create (uint64_t deviceID);     ///< the device connection's creator

protected:
    bool layoutRebuildPending = false;

    void rebuildLayout ();
    bool isShown (Tyx::int32 tag);     ///< a missing switch counts as on
};

} // namespace Veltaron
