#pragma once

#include "controlpanel/app/components/DeviceComponent.h"

#include "core/objects/ObservedPtr.h"

namespace Tyx {
struct KeyEvent;
}

namespace Devices {
class DeviceMeter;
}

namespace Veltaron {

class ChannelComponent;
class CompDisplay;
class EQDisplay;
class GateDisplay;
class MixerComponent;

/// The detail page of the selected channel strip: the strip's processing (high-pass, EQ, compressor and
/// limiter, gate) with large controls, the large EQ display, the dynamics displays and two gain-reduction
/// meters. It keeps no processing values of its own: its parameters are aliases the mixer points at the selected
/// strip's parameters, so every edit here is an edit of the strip. It shows which EQ band changed for a while
/// after the change, switches tabs by key on the models that have tabs, and takes dropped Kesh presets (on
/// those models only the values of the tab shown).
class KeshChannelComponent : public DeviceComponent
{
    TYX_DECLARE_CLASS (KeshChannelComponent, DeviceComponent)

public:
    enum Tags : Tyx::int32
    {
        kChannelName = 14000,
        kDefaultName = 14001,
        kPage = 14002,              ///< "keshchannelpage": the tab, on the models with tabs
        kClose = 14003,
        kShowHPF = 14004,
        kShowPhase = 14005,
        kShowGain1 = 14006,         ///< to 14009
        kEQInfo = 14010
    };
    enum Pages : Tyx::int32
    {
        kGatePage = 0,              ///< gate and high-pass
        kCompPage = 1,              ///< compressor and limiter
        kEQPage = 2
    };
    static constexpr Tyx::int32 kBands = 4;
    static constexpr Tyx::int32 kGainCountdown = 60;        ///< refreshes, counted down to 1
    static constexpr Tyx::int32 kFrequencyCountdown = 6;
    static constexpr Tyx::int32 kInfoCountdown = 50;
    static constexpr Tyx::int32 kKeyOpen = 13;              ///< the mixer steps strips with 12 and 14
    static constexpr Tyx::int32 kKeyClose = 15;

    /// The detail page of the mixer's device (no mixer: a page that cannot switch the mixer's tab).
    explicit KeshChannelComponent (uint64_t deviceID = 0, MixerComponent* mixer = nullptr);
    ~KeshChannelComponent () override;      ///< lets go of the EQ aliases and of every alias's target

    // Object
    void notify (Tyx::ISubject* subject, Tyx::IMessage& message) override;   ///< "changed" of an EQ alias
    /// A new page for the same device, mixer and forms, showing no strip: the aliases' targets are the mixer's to set.
    Tyx::Object* clone () const override;
    // Component
    Tyx::tresult paramChanged (Tyx::IParameter* parameter) override;         ///< "closeKeshCh" closes the page
    Tyx::IUnknown* getObject (const Tyx::CString& name) override;            ///< "mixer": the page's mixer
    /// "EQ", "COMP", "GATE", "GATEMETER", "COMPMETER", "TabHoverControl"; null for other names.
    Tyx::IView* createView (const Tyx::CString& name, const Tyx::Variant& data, const Tyx::Rect& size) override;
    Tyx::IView* createFormView () override;                                   ///< kept (borrowed) as the drop host
    // DeviceComponent
    /// Kesh presets: the first item must be a file location whose path holds "/Kesh/".
    bool canInsertData (Tyx::IUnknown* data, Tyx::IDragSession* session, Tyx::IView* view) override;
    bool shouldLoadParam (Tyx::IParameter* parameter) override;               ///< the tab's values only
    /// Keys 13 (open, or the next tab away from the start) and 15 (back, or close); unmodified only.
    virtual bool onKeyDown (const Tyx::KeyEvent& event);

    /// Points every alias at the strip's parameter of the same name (none: no target); "showhpf" and "showphase"
    /// follow the strip's high-pass (21) and phase (62) parameters.
    void setChannel (ChannelComponent* strip);
    /// The mixer's tick: the EQ display's sample rate, and the countdowns of the readouts.
    void refresh (float sampleRate);
    /// Writes the information line of the last changed band, or clears it once its time is up.
    void updateEQInfo ();

    /// The mixer's "showTab" (with notification); nothing without the mixer or the parameter.
    void setShowTab (Tyx::int32 value);
    bool isShowTab ();                              ///< "showTab" is not 0; false without it

    Devices::DeviceMeter* getGateMeter () const { return gateMeter; }     ///< or null
    Devices::DeviceMeter* getCompMeter () const { return compMeter; }     ///< or null
    EQDisplay* getEQDisplay () const { return eqDisplay; }                ///< or null
    Tyx::IParameter* getPageParam () const { return pageParam; }          ///< null on models without tabs
    Tyx::int32 getBandCountdown (Tyx::int32 band) const;                  ///< 0 outside 0..3
    Tyx::int32 getInfoCountdown () const { return infoCountdown; }
    Tyx::int32 getLastBand () const { return lastBand; }
    Tyx::IView* getFormView () const { return formView; }                 ///< the last form view made, borrowed
    MixerComponent* getMixer () const { return mixer; }                   ///< null without one, or once it went

    /// Whether a channel parameter id belongs to a tab (0 gate and high-pass, 1 compressor, 2 EQ).
    static bool isOnPage (Tyx::int32 page, Tyx::int32 paramID);

protected:
    Tyx::ObservedPtr<MixerComponent> mixer;     ///< the mixer holds the page, not back
    Tyx::ObservedPtr<EQDisplay> eqDisplay;
    Tyx::ObservedPtr<CompDisplay> compDisplay;
    Tyx::ObservedPtr<GateDisplay> gateDisplay;
    Tyx::ObservedPtr<Devices::DeviceMeter> gateMeter;
    Tyx::ObservedPtr<Devices::DeviceMeter> compMeter;
    Tyx::ObservedPtr<Tyx::IParameter> showGain[kBands];
    Tyx::ObservedPtr<Tyx::IParameter> gainAliases[kBands];      ///< "eqlg", "eqlmg", "eqhmg", "eqhg"
    Tyx::ObservedPtr<Tyx::IParameter> frequencyAliases[kBands]; ///< "eqlf", "eqlmf", "eqhmf", "eqhhf"
    Tyx::IParameter* pageParam = nullptr;
    Tyx::IParameter* eqInfo = nullptr;
    Tyx::int32 bandCountdown[kBands] = {};
    Tyx::int32 infoCountdown = 0;
    Tyx::int32 lastBand = 0;
    Tyx::int32 model = 0;
    bool retargeting = false;           ///< setChannel points the aliases elsewhere: no EQ edit
    /// Not held: the form view holds the page as its controller. Only compared by address before use.
    Tyx::IView* formView = nullptr;

    void createParameters ();
    void observeEQAliases (bool observe);
    bool isThreeBand ();
    Tyx::int32 getStartPage () const;
};

} // namespace Veltaron
