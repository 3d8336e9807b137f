#pragma once

#include "controlpanel/mixer/mixers/YVMMixerComponent.h"

#include "app/commands/CommandDispatcher.h"

#include <cstdint>

namespace Veltaron {

class OrvantixFXComponent;

/// The mixer of the interface product line: the channel strips in the order the device information gives
/// them, the two effects units, the mixer-wide parameters (DSP mixer, meter mode, solo and mute indicators,
/// action menu), the action commands, the solo logic across strips, scenes, the snapshot in the per-model
/// settings and the metering tick. The five model classes derive from it.
class OrvantixComponent : public YVMMixerComponent, public Tyx::CommandDispatcher<OrvantixComponent>
{
    TYX_DECLARE_CLASS (OrvantixComponent, YVMMixerComponent)

public:
    enum Tags : Tyx::int32
    {
        kMasterSolo = 500,
        kMasterMute = 501,
        kEnableYVM = 15025,
        kActionsMenu = 15026,
        kShowSetupPage = 15027
    };
    /// Strip parameters the mixer reads and writes.
    enum StripTags : Tyx::int32
    {
        kStripMute = 52,
        kStripSolo = 53,
        kStripLink = 54,
        kStripSavedMute = 2011
    };

    explicit OrvantixComponent (uint64_t deviceID = 0, const Tyx::String& name = Tyx::String ());
    ~OrvantixComponent () override;     ///< the DSP mixer off, unless the recording application controls the device

    void notify (Tyx::ISubject* subject, Tyx::IMessage& message) override;   ///< the action menu's "extendMenu"
    Tyx::tresult paramChanged (Tyx::IParameter* parameter) override;
    Tyx::IView* createView (const Tyx::CString& name, const Tyx::Variant& data, const Tyx::Rect& size) override;
    bool checkCommandCategory (const Tyx::CString& category) override;    ///< "actionsmenu"
    bool interpretCommand (const Tyx::CommandMsg& message) override;
    void startup () override;
    void afterFirmwareUpgrade (int32_t) override;    ///< the DSP mixer switch again
    void loadSettings () override;                   ///< then one idle pass of the device
    void syncToDevice () override;
    void updateChannelNames () override;
    void loadParams (const Tyx::XmlNode& node) override;   ///< then the first "ORVANTIX_SNAPSHOT" as a scene
    void saveParams (Tyx::XmlNode& node) override;         ///< and the snapshot, once the library exists
    void openWindow () override;                     ///< settings and displays first when no window is open
    DeviceComponent* getFXComponent (Tyx::int32 index) override;   ///< A for 0, B otherwise; or null
    bool canSelectChannel (Tyx::int32) override { return true; }
    void showDetailPage (Tyx::IView* view) override;
    void createParameters () override;
    bool loadScene (const Tyx::XmlNode* node) override;
    bool isChannelShown (ChannelItem* item) override;
    void updateDisplays () override;                 ///< the metering tick
    virtual Tyx::int32 getMaxMixerWidth () { return 0; }       ///< pixels; 0: no limit here
    virtual Tyx::int32 getChannelAreaWidth () { return 0; }    ///< pixels; 0 here

    /// A strip's mute (mute only) or solo changed on the device: the next tick updates the indicators.
    void stripSoloChanged (bool muteOnly) override;
    /// Every strip's solo off, then one tick.
    void clearSolo ();
    /// Every strip's first aux send takes its fader level (0 when muted).
    void copyMixToAux ();
    /// 0 (-60 dB or below) to 255 (full scale) for a linear level.
    static uint8_t meterByte (float level);

    bool isSoloActive () const { return soloActive; }
    bool isMuteSummaryPending () const { return muteSummaryPending; }
    bool isSoloUpdatePending () const { return soloUpdatePending; }

    static const Tyx::CommandDispatcher<OrvantixComponent>::Row commandTable[];   ///< "actionsmenu"

protected:
    Tyx::IParameter* masterSolo = nullptr;
    Tyx::IParameter* masterMute = nullptr;
    Tyx::IParameter* showSetupPage = nullptr;
    Tyx::AutoPtr<OrvantixFXComponent> effectsA;
    Tyx::AutoPtr<OrvantixFXComponent> effectsB;
    bool soloActive = false;
    bool muteSummaryPending = false;
    bool soloUpdatePending = false;

    void buildStrips ();
    void runSoloUpdate ();
    void runMuteSummary ();
    /// A user control of the container's size holding the views of the type's strips 0..count-1 side by side.
    Tyx::IView* makeStripRow (int32_t channelType, Tyx::int32 count);

    bool onClearSolo (const Tyx::CommandMsg& message);
    bool onCopyMixToAux (const Tyx::CommandMsg& message);
    bool onNothing (const Tyx::CommandMsg& message);

private:
    static bool tipsShown;
};

} // namespace Veltaron
