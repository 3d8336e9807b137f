#pragma once

#include "controlpanel/app/DeviceChangeCollector.h"
#include "controlpanel/app/DeviceOpenLoop.h"
#include "controlpanel/app/devicehost/DeviceBus.h"

#include "app/application/Application.h"
#include "app/gui/IdleClient.h"
#include "veltaron/DeviceInterface.h"

#include <atomic>

namespace Tyx {
class IWindow;
class Url;
} // namespace Tyx

namespace Veltaron {

class MixerRegistry;

/// The program's application object: its identity and options (kept in the preferences file), the device
/// plug-ins opened at start-up, the change bits the plug-ins post from their threads, debounced by a 5 ms
/// timer and handed to the bus observers, the registry of the mixers it makes, and the orderly shut-down.
class ControlPanelApp : public Tyx::Application,
                        public IMixerObserver,
                        public Tyx::IdleClient,
                        public Tyx::CommandDispatcher<ControlPanelApp>
{
    TYX_DECLARE_CLASS (ControlPanelApp, Tyx::Application)

public:
    /// Parameter tags of the application.
    enum Tags : Tyx::int32
    {
        kAlwaysOnTop = 1000,
        kDontShowTips = 1002,
        kDriverVersion = 1003,
        kAppVersion = 1004,
        kDriverVersionText = 1005
    };
    static constexpr Tyx::int64 kTimerPeriod = 5;  ///< milliseconds of the idle tick

    ControlPanelApp ();
    ~ControlPanelApp () override;

    static ControlPanelApp* instance ();    ///< the application object, or null

    // IUnknown
    Tyx::tresult queryInterface (Tyx::UIDRef iid, void** object) override;  ///< ITimerTask too
    Tyx::uint32 retain () override { return Application::retain (); }
    Tyx::uint32 release () override { return Application::release (); }

    Tyx::tresult paramChanged (Tyx::IParameter* parameter) override;       ///< never handled
    bool checkCommandCategory (const Tyx::CString& category) override;      ///< "File", "Help", "Application"
    bool interpretCommand (const Tyx::CommandMsg& message) override;        ///< its own table first

    /// "filemenu" / "Close Window": closes the last window when it is the tips window; always handled.
    bool onCloseWindow (const Tyx::CommandMsg& message);
    static const Tyx::CommandDispatcher<ControlPanelApp>::Row commandTable[];  ///< the application's own commands

    bool startup () override;
    void started () override;
    void quitting () override;
    bool shutdown () override;
    void processCommandLine (const Tyx::ArgumentList& arguments) override;
    void activate () override;

    /// The 5 ms tick: the remote-control server's turn, then the debounced change bits.
    virtual void onIdle ();
    // IMixerObserver (any thread)
    int32_t onMixerChanged (int32_t flags) override;
    int32_t reserved () override { return 0; }
    // IdleClient
    void onIdleTimer () override { onIdle (); }

    void addBusObserver (IGUIDeviceBusObserver* observer);   ///< null is ignored
    void removeBusObserver (IGUIDeviceBusObserver* observer);///< every entry of it; it hears nothing more
    bool showTipsAtStartup ();                               ///< unless "DontShowTipsAtStartup" is set
    void updateDriverVersion ();                             ///< from the first plug-in's manager
    void showMixerWindows (bool show);                       ///< every mixer's window opened (connected) or closed
    /// The connection pass: every new device of a supported model that passes the DSP engine check gets its mixer.
    void connectDevices ();
    bool isQuitting () const { return quittingFlag.load (); }   ///< a quit was accepted
    bool isNoWindowAtStart () const { return noWindowAtStart; } ///< "-startup" was given
    Tyx::IWindow* getMainWindow () const { return mainWindow; } ///< borrowed, or null
    /// The mixers the connection pass made, in order; the remote-control server is handed the same registry.
    MixerRegistry& getMixers () const { return *mixers; }

    /// The preferences file: the application title + ".xml" in the system folder 'Apps'; false without one.
    bool getPreferencesFile (Tyx::Url& url);

protected:
    /// Scans the plug-in folder and opens every plug-in (alerts and a quit request on failure).
    virtual void openDevices ();
    /// Makes the remote-control server, starts its listener and tells where they are.
    void startRemoteControl ();

private:
    /// The current bus while this application is the newest; the registry's mixers join it.
    DeviceBus busObservers;
    std::atomic<bool> quittingFlag {false};
    bool noWindowAtStart = false;
    DeviceChangeCollector changes;
    Tyx::IWindow* mainWindow = nullptr;
    Tyx::AutoPtr<MixerRegistry> mixers;
    /// Empties the registry (each mixer's window closed unsaved) and takes it back from the remote server.
    void releaseMixers ();
};

} // namespace Veltaron
