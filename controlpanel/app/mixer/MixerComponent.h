#pragma once

#include "controlpanel/app/mixer/INetworkWatcher.h"

#include "controlpanel/app/components/FormBasedComponent.h"
#include "controlpanel/app/components/HeldParamValues.h"
#include "controlpanel/app/devicehost/DeviceBus.h"
#include "controlpanel/app/mixer/ChannelList.h"

#include "app/dragdrop/IDataTarget.h"
#include "app/gui/IdleClient.h"
#include "core/objects/ObservedPtr.h"
#include "tyx/gui/IWindowEvents.h"
#include "veltaron/DeviceInterface.h"

#include <string>
#include <vector>

namespace Tyx {
class IController;
class IImageProvider;
class IWindow;
class Url;
class XmlNode;
struct KeyEvent;
} // namespace Tyx

namespace Veltaron {

class ChannelComponent;
class DeviceComponent;
class MixerKeyEventHandler;

/// The per-device half of the program that does not depend on the mixer's layout: the device handle and a copy
/// of its information, the mixer window, the 30 ms timer, the per-model settings file, the device-change
/// handling, the firmware update, the network watchers and keyboard channel selection. The application's
/// `MixerRegistry` holds it; what it makes (strips, pages, effects units) is handed the mixer. Not part of the
/// component tree.
class MixerComponent : public FormBasedComponent,
                       public Tyx::IdleClient,
                       public Tyx::IWindowEventHandler,
                       public IGUIDeviceBusObserver,
                       public Tyx::IDataTarget
{
    TYX_DECLARE_CLASS (MixerComponent, FormBasedComponent)

public:
    /// Parameter tags of the base; 15012 to 15033 belong to the derived mixers.
    enum Tags : Tyx::int32
    {
        kDeviceName = 15000,
        kDeviceIcon = 15001,
        kWindow = 15002,
        kUpgradeFirmware = 15003,
        kLockUI = 15004,
        kInvalidFirmware = 15005,
        kInvalidFirmwareMsg = 15006,
        kHMinControl = 15007,
        kShowHMControl = 15008,
        kSetDontShowHMControl = 15009,
        kConfirmDontShowHMControl = 15010,
        kHMinControlMsg = 15011
    };
    static constexpr Tyx::int64 kTimerPeriod = 30;     ///< milliseconds of the mixer's tick
    static constexpr int32_t kFirmwareImage = 102;     ///< the image every update flashes

    /// Reads the device information and takes the device's name as name and title (the given ones are replaced).
    explicit MixerComponent (uint64_t deviceID = 0, const Tyx::String& name = Tyx::String (),
                             const Tyx::String& title = Tyx::String ());
    ~MixerComponent () override;

    // IUnknown
    Tyx::tresult queryInterface (Tyx::UIDRef iid, void** object) override;  ///< IDataTarget, ITimerTask, IWindowEventHandler
    Tyx::uint32 retain () override { return FormBasedComponent::retain (); }
    Tyx::uint32 release () override { return FormBasedComponent::release (); }

    Tyx::IUnknown* getObject (const Tyx::CString& name) override;          ///< "dropTarget", "mixer": the mixer itself
    Tyx::tresult paramChanged (Tyx::IParameter* parameter) override;

    virtual void startup ();                        ///< bus observer and 30 ms timer; model classes build here first
    virtual void prepareWindow ();                  ///< the kept window view from the form, once
    virtual void setInvalidFirmware (bool state);   ///< "invalidfirmware", with notification
    virtual void setLockUI (bool state);            ///< "lockUI", with notification
    /// The firmware update; false (and notConnected set) when the device is not connected, else true.
    virtual bool upgradeFirmware (bool& notConnected);
    virtual bool askFirmwareUpgrade (int32_t imageIndex);          ///< true when the user answered yes
    virtual Tyx::int32 getFirmwareDuration (int32_t imageIndex);   ///< the expected milliseconds
    virtual void beforeFirmwareUpgrade (ProgressFunction, int32_t) {}  ///< nothing here
    virtual void afterFirmwareUpgrade (int32_t) {}                     ///< nothing here
    virtual void updateNameAndIcon ();              ///< "deviceName" from the title, the icon lit while shown
    /// The per-model settings file, replaced atomically; false when it could not be written, which is said
    /// once on standard error (a repeat of the same failure is not said again).
    virtual bool saveSettings ();
    virtual void loadSettings ();                   ///< from the file; without one the current state is sent
    virtual void syncToDevice () {}                 ///< the derived mixers send their state
    virtual void updateChannelNames () {}           ///< the derived mixers read them
    virtual void loadParams (const Tyx::XmlNode& node);    ///< the "PARAM" children (no equality test)
    virtual void saveParams (Tyx::XmlNode& node);          ///< the persisted, named parameters
    virtual void openWindow ();
    virtual void closeWindow ();                    ///< closes, saves the settings
    // IdleClient
    void onIdleTimer () override;                   ///< the device's periodic work unless locked
    // IGUIDeviceBusObserver
    void onBusChange (int32_t flags) override;
    virtual bool isHostInControl () { return hostInControl; }
    virtual bool isLocked ();                       ///< "lockUI" or "invalidfirmware" is on
    // IDataTarget: the base refuses all data
    bool canInsertData (Tyx::IUnknown*, Tyx::IDragSession*, Tyx::IView*) override { return false; }
    bool insertData (Tyx::IUnknown*, Tyx::IDragSession*) override { return false; }
    // IWindowEventHandler
    bool onWindowEvent (Tyx::WindowEvent& event) override;
    virtual Tyx::String getIconName () { return Tyx::String (); }  ///< empty here
    virtual Tyx::int32 reservedHook1 () { return 0; }               ///< no class answers otherwise
    virtual DeviceComponent* getFXComponent (Tyx::int32) { return nullptr; }  ///< effects unit A (0) or B
    virtual Tyx::int32 reservedHook2 () { return 0; }               ///< no class answers otherwise
    virtual bool onKeyEvent (Tyx::GUIEvent& event);                 ///< key-downs to onKeyDown
    virtual bool onKeyDown (const Tyx::KeyEvent& event);            ///< previous and next channel
    virtual void selectAdjacentChannel (bool next);
    virtual bool canSelectChannel (Tyx::int32) { return true; }
    /// The strips' and displays' calls into the mixer around them; nothing here, the window mixers act.
    virtual void toggleDetailPage () {}             ///< a double click: the detail page opens, or closes when open
    virtual void showStripDetail (ChannelComponent*, Tyx::int32) {}  ///< the strip selected, its detail page at a tab
    virtual void stripSoloChanged (bool) {}         ///< a strip's mute (true) or solo (false) changed
    /// The strip the window has selected, which the library saves as a channel-strip preset; none here.
    virtual ChannelComponent* getSelectedChannel () { return nullptr; }

    /// The mixer a controller belongs to (a strip, a page), as it answers for the object "mixer"; or null.
    static MixerComponent* ofController (Tyx::IController* controller);
    /// Closes the window unsaved and drops the kept view: the window view holds the mixer as its controller, so
    /// whoever lets go of the mixer for good calls this first (the registry's releaseAll).
    void forgetWindow ();

    // Channels
    ChannelComponent* getChannel (Tyx::int32 index) const;                     ///< or null
    ChannelComponent* findChannel (int32_t channelType, Tyx::int32 n) const;  ///< the n-th strip of the type
    Tyx::int32 indexOfChannel (const ChannelComponent* strip) const;          ///< or -1
    ChannelList& getChannelList () { return *channels; }

    // Watchers
    void addNetworkWatcher (INetworkWatcher* watcher);  ///< takes over the caller's reference; null ignored
    void resendWatchers ();                             ///< every watcher sends its state, in order
    Tyx::int32 countNetworkWatchers () const { return Tyx::int32 (watchers.size ()); }
    /// The watcher at the index (borrowed), or null outside the list.
    INetworkWatcher* getNetworkWatcher (Tyx::int32 index) const
    {
        return index >= 0 && index < countNetworkWatchers () ? watchers[size_t (index)].get () : nullptr;
    }

    int32_t getDeviceType ();                           ///< the device's model code
    uint64_t getDeviceID () const { return deviceID; }
    IDevice* getDevice () const { return device; }     ///< never null (the empty device stands in)
    const DeviceInfoRecord& getDeviceInfo () const { return deviceInfo; }
    Tyx::IWindow* getWindow () const { return window; }    ///< borrowed; null while none is open
    Tyx::IView* getWindowView () const { return windowView; }  ///< the kept window view, or null
    void setNoWindowAtStart (bool state) { noWindowAtStart = state; }
    bool isNoWindowAtStart () const { return noWindowAtStart; }
    /// Whether the application's start-up tips are on; the application says so before `startup`.
    void setTipsAtStartup (bool state) { tipsAtStartup = state; }
    bool isTipsAtStartup () const { return tipsAtStartup; }
    /// The mixer's pages that hear the device changes, before the mixer does.
    DeviceBus& getPageBus () { return pageBus; }
    /// The per-model settings file: "<parent of 'Apps'>/Orvantix YVM/<model part>.xml"; false without 'Apps'.
    bool getSettingsFile (Tyx::Url& url);
    /// The model part of the settings file name: "OX 2", "OX 4", "OX 8", else "ERROR".
    static const char* getSettingsModelName (int32_t modelCode);

protected:
    uint64_t deviceID;
    IDevice* device;
    DeviceInfoRecord deviceInfo;
    Tyx::AutoPtr<Tyx::IWindow> window;
    Tyx::AutoPtr<Tyx::IView> windowView;
    Tyx::AutoPtr<ChannelList> channels;
    Tyx::IImageProvider* deviceIcon = nullptr;  ///< in the parameter list, not in the cache
    bool hostInControl = false;
    bool reopenWindow = true;
    bool noWindowAtStart = false;
    bool tipsAtStartup = false;
    std::vector<Tyx::AutoPtr<INetworkWatcher>> watchers;
    Tyx::AutoPtr<MixerKeyEventHandler> keyHandler;
    DeviceBus pageBus;
    HeldParamValues deviceValues;   ///< the mixer's parameters that the device keeps, as it holds them
    std::string unsavedReason;      ///< the settings' last write failure that was said; empty after a save

    bool isConnected ();
    void readDeviceInfo ();
    void setParam (Tyx::int32 tag, double value, bool notify);  ///< a cached parameter, when there is one
    double getParamValue (Tyx::int32 tag);                       ///< 0 without the parameter
    [[nodiscard]] bool sendValueRecord (int32_t record, int32_t value);   ///< true when the device took it
};

} // namespace Veltaron
