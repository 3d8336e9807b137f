#pragma once

#include "controlpanel/app/mixer/ChannelComponent.h"
#include "controlpanel/mixer/displays/EQDisplay.h"

#include "veltaron/DeviceInterface.h"

namespace Tyx {
class IUrl;
class IView;
} // namespace Tyx

namespace Veltaron {

/// The channel strip of the software mixer: its parameters are built from the device's parameter catalogue (one
/// per entry present on the strip's channel type, a named alias in front of each stereo-linkable one), it takes
/// a few of the mixer's parameters as aliases, reads its channel name from the device, picks its forms by channel
/// type, reads and writes its parameters as "PARAM" nodes of presets and scenes and takes dropped channel-strip
/// (Kesh) presets.
class YVMChannelComponent : public ChannelComponent
{
    TYX_DECLARE_CLASS (YVMChannelComponent, ChannelComponent)

public:
    /// Tags of the strip's own parameters and of the mixer parameters it stands for.
    enum Tags : Tyx::int32
    {
        kSelect = 2000,
        kShowStPan = 2004,
        kShortName = 2005,
        kDefaultName = 2006,
        kChannelName = 2007,
        kMixerSelect = 15012,
        kMixerShowKeshAreaView = 15015,
        kMixerShowAux = 15017,
        kMixerShowAuxMasters = 15018,
        kMixerMeterMode = 15019,
        kMixerStAux12 = 15020,
        kMixerStAux910 = 15024
    };

    YVMChannelComponent (int32_t number = 0, int32_t channelType = 0, uint64_t deviceID = 0, Tyx::int32 cacheSize = -1,
                         MixerComponent* mixer = nullptr);
    ~YVMChannelComponent () override;

    Tyx::IUnknown* getObject (const Tyx::CString& name) override; ///< "auxdropTarget": the strip too
    Tyx::IView* createView (const Tyx::CString& name, const Tyx::Variant& data, const Tyx::Rect& size) override;
    void createParameters () override;
    bool isLinked () override;                   ///< this strip's or the partner's "link" is on
    Tyx::IParameter* getMuteParam () override;   ///< the cached 52
    Tyx::IParameter* getSoloParam () override;   ///< the cached 53
    Tyx::IParameter* getLinkParam () override;   ///< the cached 54
    Tyx::IParameter* getSelectParam () override; ///< the mixer's "select"
    // IDataTarget: channel-strip presets (a path holding "Kesh")
    bool canInsertData (Tyx::IUnknown* data, Tyx::IDragSession* session, Tyx::IView* view) override;
    bool insertData (Tyx::IUnknown* data, Tyx::IDragSession* session) override;
    /// Applies the "PARAM" children: in scene mode every named parameter, else only the Kesh ones.
    void loadParams (const Tyx::XmlNode& node, int32_t reserved, bool sceneMode) override;
    void saveParams (Tyx::XmlNode& node) override; ///< one "PARAM" per persisted, named parameter
    /// Two channels for returns and outputs; the fader (tag 0) as gain source.
    Devices::DeviceMeter* createMeter (const Tyx::Rect& size) override;
    /// The EQ display's band slot; byte 40 set when the band and the EQ are both on. Without a display that
    /// computed, or for a band above 7, only byte 40 is cleared.
    void getEQBand (int32_t band, EQBandRecord& entry) override;
    void setSampleRate (float rate) override;       ///< the EQ display's refresh; a new curve re-sends the high-pass
    EQDisplay* getEQDisplay () const { return eqDisplay; }     ///< null until its view is made, or once gone

    virtual Tyx::IParameter* getChannelNameParam () { return nullptr; }
    virtual void resendParams ();                                    ///< every persisted parameter set to its own value
    virtual void updateNames () {}                                   ///< nothing here
    virtual Tyx::String getDeviceChannelName ();                     ///< record 101; empty when refused
    virtual void onLinkChanged (bool) {}                             ///< nothing here
    virtual bool shouldLoadParam (Tyx::IParameter*) { return true; } ///< the scene filter
    virtual Tyx::MutableCString getNetworkAddress ();                ///< "in<number>,0"

    /// The parameter of a tag: the id-tagged parameters from the cache, the rest (the alias-offset aliases) from the list.
    Tyx::IParameter* getParam (Tyx::int32 tag);
    bool isLinkable (Tyx::int32 tag);                     ///< record 106 asked with the id
    static bool isKeshParam (Tyx::IParameter* parameter); ///< ids 21..44 and 62..80
    /// Loads a channel-strip preset file; false when it cannot be read, does not parse or holds no group.
    bool loadPresetFile (const Tyx::IUrl& file);
    void showDropTarget (); ///< the "droptarget" form over the main view
    void hideDropTarget ();

    bool isLoading () const { return loading; } ///< loadParams is running
    /// The partner of a stereo pair: the mixer's strip of the same type whose number differs in the lowest bit.
    YVMChannelComponent* getPartner () const;
    /// The type form: "FullChannel", "StereoFXReturnChannel", "MasterChannel" or "BlankChannel".
    static const char* getTypeFormName (int32_t channelType);

protected:
    Tyx::ObservedPtr<EQDisplay> eqDisplay;   ///< the strip's EQ display; owned by its window
    Tyx::AutoPtr<Tyx::IView> dropTargetView; ///< shown while a preset is dragged over the strip
    Tyx::IParameter* selectParam = nullptr;  ///< the mixer's "select"; owned by the mixer
    bool loading = false;

    /// The device information: the mixer's copy, or the device's own answer for a strip without a mixer.
    const DeviceInfoRecord& getDeviceInfo ();
    /// Adds an alias bound to the mixer's parameter of the same tag (unbound without a mixer or parameter).
    Tyx::IParameter* addMixerAlias (const char* name, Tyx::int32 tag, Tyx::int32 mixerTag);
    /// Hands a new value watcher of the parameter to the mixer (nothing without a mixer).
    void watchParameter (Tyx::IParameter* parameter);
    /// The dropped items: the session's, else the data's when it is a session.
    static Tyx::IDragSession* draggedItems (Tyx::IUnknown* data, Tyx::IDragSession* session);

private:
    DeviceInfoRecord ownInfo; ///< read once for a strip without a mixer
    bool ownInfoRead = false;
};

} // namespace Veltaron
