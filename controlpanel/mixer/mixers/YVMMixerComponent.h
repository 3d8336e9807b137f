#pragma once

#include "controlpanel/app/mixer/MixerComponent.h"


namespace Tyx {
class IUrl;
class UserControl;
} // namespace Tyx

namespace Veltaron {

class ChannelContainer;
class ChannelItem;
class KeshChannelComponent;
class YVMBrowserComponent;

/// The window controller of a DSP-mixer device around its channel strips: the detail page, the setup page and
/// the library as children, the view switches and the channel selection,
/// the views the mixer's form asks for by name, the meter mode of every strip, the sample rate handed to the
/// strips on every tick, and scenes loaded from files, drops and the per-model settings. Without strips and
/// metering of its own: the interface mixers derive from it.
class YVMMixerComponent : public MixerComponent
{
    TYX_DECLARE_CLASS (YVMMixerComponent, MixerComponent)

public:
    enum Tags : Tyx::int32
    {
        kSelect = 15012,
        kShowBrowser = 15013,
        kShowTab = 15014,
        kShowKeshAreaView = 15015,
        kShowOverview = 15016,
        kMeterMode = 15019,
        kStAux12 = 15020,
        kStAux34 = 15021,
        kStAux56 = 15022,
        kStAux78 = 15023,
        kStAux910 = 15024,
        kDetailTab = 14002          ///< the detail page's tab
    };
    enum ShowTab : Tyx::int32
    {
        kTabNone = 0,
        kTabDetail = 1,
        kTabSetup = 2,
        kTabSetupPage = 3           ///< the setup page, and "showSetupPage" on
    };
    static constexpr float kDefaultSampleRate = 48000.f;
    static constexpr Tyx::int32 kDropTargetHeight = 1000;   ///< covers the strips while a scene is dragged

    explicit YVMMixerComponent (uint64_t deviceID = 0, const Tyx::String& name = Tyx::String ());
    ~YVMMixerComponent () override;

    Tyx::IUnknown* getObject (const Tyx::CString& name) override;    ///< "dropTarget": the mixer
    Tyx::tresult paramChanged (Tyx::IParameter* parameter) override;
    /// The views of the mixer's form by name; null for every other name.
    Tyx::IView* createView (const Tyx::CString& name, const Tyx::Variant& data, const Tyx::Rect& size) override;
    void startup () override;                         ///< parameters, children, then the base
    void beforeFirmwareUpgrade (ProgressFunction, int32_t) override {}
    void afterFirmwareUpgrade (int32_t) override {}
    void loadParams (const Tyx::XmlNode& node) override;
    void saveParams (Tyx::XmlNode& node) override;
    void onIdleTimer () override;                     ///< displays and the device's idle work, with a window, unlocked
    void onBusChange (int32_t flags) override;        ///< 0x8: the sample rate again
    bool isHostInControl () override { return false; }
    bool canInsertData (Tyx::IUnknown* data, Tyx::IDragSession* session, Tyx::IView* view) override;  ///< scenes
    bool insertData (Tyx::IUnknown* data, Tyx::IDragSession* session) override;   ///< loads each; false
    Tyx::String getIconName () override;              ///< the second form suffix
    bool onKeyDown (const Tyx::KeyEvent& event) override;

    virtual void showDetailPage (Tyx::IView*) {}      ///< the page beside the strips, or none; nothing here
    virtual void createParameters ();
    virtual bool loadScene (const Tyx::XmlNode*) { return true; }   ///< applies a scene's root; nothing here
    virtual bool loadSceneFile (const Tyx::IUrl& file);             ///< false unless a "document" was read
    virtual bool isChannelShown (ChannelItem*) { return true; }
    virtual void updateDisplays ();                   ///< the sample rate to the detail page and every strip

    /// The strip at the index "select" holds, or null.
    ChannelComponent* getSelectedChannel () override;
    /// The detail page opens, or closes when it is open.
    void toggleDetailPage () override;
    void showStripDetail (ChannelComponent* strip, Tyx::int32 tab) override;
    /// Opens the detail page at a tab, or closes it when it is open.
    void showDetailTab (bool show, Tyx::int32 tab);
    void showSceneDropTarget ();                      ///< the drop-target view covers the strips
    void hideSceneDropTarget ();                      ///< zero height

    float getSampleRate () const { return sampleRate; }                    ///< Hz
    KeshChannelComponent* getDetailPage () const { return detailPage; }    ///< or null
    DeviceComponent* getSetupPage () const { return setupPage; }           ///< the SetupComponent, or null
    YVMBrowserComponent* getLibrary () const { return library; }           ///< or null
    Tyx::UserControl* getChannelArea () const { return channelArea; }     ///< the latest, or null
    Tyx::UserControl* getOverlay () const { return overlay; }             ///< the latest, or null
    ChannelContainer* getChannelContainer () const { return container; }  ///< the latest, or null
    /// The latest drop-target view while it is inside the mixer's window view or the channel area, else null.
    Tyx::IView* getDropTargetView () const;
    /// Counts of the device information as the mixer uses them: never negative, at most kMaxStrips strips.
    Tyx::int32 getStripCount () const;
    Tyx::int32 getSceneStripCount () const;
    static constexpr Tyx::int32 kMaxStrips = 128;

protected:
    Tyx::AutoPtr<KeshChannelComponent> detailPage;
    Tyx::AutoPtr<DeviceComponent> setupPage;      ///< a SetupComponent
    Tyx::AutoPtr<YVMBrowserComponent> library;
    Tyx::AutoPtr<Tyx::IView> detailView;
    Tyx::AutoPtr<Tyx::IView> setupView;
    /// The latest views of the form's areas, held: their controls live as long as their views. None of them has
    /// the mixer as controller, so holding them keeps nothing alive in a circle.
    Tyx::AutoPtr<Tyx::IView> overlayView;
    Tyx::AutoPtr<Tyx::IView> channelAreaView;
    Tyx::AutoPtr<Tyx::IView> containerView;
    Tyx::UserControl* overlay = nullptr;        ///< the control of overlayView
    Tyx::UserControl* channelArea = nullptr;    ///< the control of channelAreaView
    ChannelContainer* container = nullptr;      ///< the control of containerView
    /// Made with the mixer as controller, so not held: a held view would keep the mixer alive. Only used after
    /// it was found again inside a view the mixer keeps.
    Tyx::IView* dropTargetView = nullptr;
    Tyx::IParameter* showTabParam = nullptr;
    Tyx::IParameter* selectParam = nullptr;
    float sampleRate = kDefaultSampleRate;

    /// Reads a parameter as a whole number: integers as they are, floats truncated, anything else 0.
    static Tyx::int32 intValue (Tyx::IParameter* parameter);
    /// A text field of the device information, bounded by its field.
    template <size_t N>
    static Tyx::MutableCString infoText (const char (&field)[N])
    {
        char text[N + 1] = {};
        readText (field, text, sizeof (text));
        return Tyx::MutableCString (text);
    }
};

} // namespace Veltaron
