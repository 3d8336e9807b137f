#pragma once

#include "controlpanel/mixer/strips/YVMChannelComponent.h"

#include "controlpanel/app/components/HeldParamValues.h"

namespace Veltaron {

class NetworkChannelNameWatcher;

/// The strip every interface mixer makes: it sends each change of a channel parameter to the device (record
/// 109), keeps a stereo-linked pair in step, switches the dependent parameters (high-pass on, the compressor's
/// timing), tells the mixer about mute and solo, knows its position in the mixer (its remote address) and
/// registers its channel name with the remote-control server.
class OXChannelComponent : public YVMChannelComponent
{
    TYX_DECLARE_CLASS (OXChannelComponent, YVMChannelComponent)

public:
    /// Tags of the interface strip's own parameters and of the mixer parameters it stands for.
    enum Tags : Tyx::int32
    {
        kShowGateKeshArea = 2008,
        kShowCompKeshArea = 2009,
        kShowEQKeshArea = 2010,
        kSavedMute = 2011,
        kFXAReturnToBus = 2012,
        kFXBReturnToBus = 2013,
        kMixerShowDawChannels = 15030,
        kMixerShowAdatChannels = 15031,
        kMixerShowSpdifChannels = 15032
    };
    static constexpr Tyx::int32 kCacheBuckets = 70;

    /// A strip of the mixer (null: one without, as made by class name).
    OXChannelComponent (int32_t number = 0, int32_t channelType = 0, uint64_t deviceID = 0, MixerComponent* mixer = nullptr);
    ~OXChannelComponent () override;

    Tyx::tresult paramChanged (Tyx::IParameter* parameter) override; ///< kResultTrue; kResultFalse for null
    /// "BigLabel": the header form by channel type; everything else as the mixer strip.
    Tyx::IView* createView (const Tyx::CString& name, const Tyx::Variant& data, const Tyx::Rect& size) override;
    void createParameters () override;
    Tyx::IParameter* getChannelNameParam () override;  ///< the cached "channelname"
    void updateNames () override;                      ///< the device's name; the name watcher, once
    Tyx::MutableCString getNetworkAddress () override; ///< "in<position>,0[,<type>]"
    virtual Tyx::IParameter* getSavedMuteParam ();     ///< the cached "savedmute"

    /// The strip's index in its mixer's channel list, computed from the device information's counts.
    Tyx::int32 getChannelPosition ();
    bool getLinkState () const { return linkState; } ///< the link switch as last seen

protected:
    bool linkState = false;
    NetworkChannelNameWatcher* nameWatcher = nullptr; ///< owned by the mixer's watcher list
    HeldParamValues deviceValues;                      ///< the channel parameters as the device holds them

    void adaptFormName ();
    /// Binds an output strip's effects-return switch alias to the return strip's bus switch of this output.
    void bindFXReturnSwitch (Tyx::IAliasParameter* alias, Tyx::int32 unit);
    void onLinkSwitched (bool on);
    void mirrorToPartner (Tyx::IParameter* parameter);
    [[nodiscard]] bool sendParam (Tyx::IParameter* parameter); ///< record 109; true when the device took it
};

} // namespace Veltaron
