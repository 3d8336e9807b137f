/*
 * Application of the control panel. startup registers the persisted parameters before it loads the
 * preferences file into them, then loads the theme, opens the main window and starts the services.
 * started opens the device plug-ins, starts the timer and the remote control. Mixer-change flags
 * arrive through onMixerChanged, gather in `changes`, and are handled on the GUI thread by onIdle,
 * which reconnects devices and then notifies the bus observers. quitting sets the flag that stops
 * that path; shutdown saves the open mixers' settings and the preferences, stops the services and
 * releases the mixers; the destructor detaches the relay and the bus.
 */
#include "controlpanel/app/ControlPanelApp.h"

#include "controlpanel/app/AppPreferences.h"
#include "controlpanel/app/devicehost/DeviceManagerFactory.h"
#include "controlpanel/app/devicehost/DeviceManagerModule.h"
#include "controlpanel/app/MixerObserverRelay.h"
#include "controlpanel/app/ProcessorCheck.h"
#include "controlpanel/app/shared/ConsoleLines.h"
#include "controlpanel/app/mixer/MixerComponent.h"
#include "controlpanel/app/mixer/MixerFactory.h"
#include "controlpanel/app/mixer/MixerRegistry.h"
#include "controlpanel/app/remote/ZELPAListener.h"
#include "controlpanel/app/remote/ZELPAServer.h"

#include "app/application/ArgumentList.h"
#include "app/gui/Alert.h"
#include "core/containers/Iterator.h"
#include "core/kernel/GuiThread.h"
#include "core/time/Clock.h"
#include "core/url/Url.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/base/Debug.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IWindow.h"
#include "tyx/gui/IWindowEvents.h"
#include "tyx/gui/IWindowManager.h"
#include "tyx/system/IServiceManager.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace Veltaron {

TYX_DEFINE_CLASS_HIDDEN (ControlPanelApp, Tyx::Application);

namespace {

// The object answered by instance(): set by the constructor, and cleared by the destructor only
// while it still names that object.
ControlPanelApp* theApplication = nullptr;

constexpr const char* kTitle = "Orvantix YVM";
constexpr const char* kVersionSuffix = " 1.3.5735";

std::string utf8 (const Tyx::String& text)
{
    // Three bytes per character plus the terminator, e.g. "abc" gets a 10-byte buffer, trimmed to
    // 3 by strlen.
    std::string bytes (size_t (text.length ()) * 3 + 1, '\0');
    text.toCString (Tyx::Encoding::kUTF8, bytes.data (), Tyx::int32 (bytes.size ()));
    bytes.resize (std::strlen (bytes.c_str ()));
    return bytes;
}

std::string pathOf (const Tyx::Url& url)
{
    Tyx::String path;
    url.getNativePath (path);
    return utf8 (path);
}

std::string formatDriverVersion (uint32_t v)
{
    char text[64];
    std::snprintf (text, sizeof (text), "%d.%d.%d.%d", int (v >> 28), int ((v >> 20) & 0xFF), int ((v >> 16) & 0xF),
                   int (v & 0xFFFF));
    return text;
}

} // namespace

// The null row ends the table; the one command row maps "Close Window" of "filemenu" to
// onCloseWindow.
const Tyx::CommandDispatcher<ControlPanelApp>::Row ControlPanelApp::commandTable[] = {
    {"filemenu", "Close Window", &ControlPanelApp::onCloseWindow, 4},
    {nullptr, nullptr, nullptr, 0}};

namespace {
// Registers the table during static initialisation, before any command is dispatched.
[[maybe_unused]] const bool appCommandsRegistered = Tyx::CommandDispatcher<ControlPanelApp>::registerCommands ();
} // namespace

// The bus observers become the current DeviceBus and the registry's bus before any mixer exists,
// and the relay forwards device callbacks to this object from now on.
ControlPanelApp::ControlPanelApp ()
: Application (Tyx::CString ("OXcontrolpanel"), Tyx::String ("Veltaron"), Tyx::String (kTitle), 1, Tyx::String ()),
  mixers (Tyx::makeAuto<MixerRegistry> ())
{
    theApplication = this;
    DeviceBus::setCurrent (&busObservers);
    mixers->setBus (&busObservers);
    MixerObserverRelay::instance ().setTarget (this);
}

// The relay target is cleared first, the timer stopped, and the mixers released while the registry
// is still attached to the bus; only then is the bus detached.
ControlPanelApp::~ControlPanelApp ()
{
    // The plug-ins outlive the application: their calls must find nobody from here on.
    MixerObserverRelay::instance ().setTarget (nullptr);
    stopTimer ();
    // Mixers left by a run that never shut down go while this is still the application they leave.
    releaseMixers ();
    mixers->setBus (nullptr);
    if (theApplication == this)
        theApplication = nullptr;
}

ControlPanelApp* ControlPanelApp::instance ()
{
    return theApplication;
}

Tyx::tresult ControlPanelApp::queryInterface (Tyx::UIDRef iid, void** object)
{
    // ITimerTask is answered through the IdleClient base; every other interface goes to
    // Application.
    if (Tyx::answerInterface<Tyx::ITimerTask> (static_cast<Tyx::IdleClient*> (this), iid, object))
        return Tyx::kResultOk;
    return Application::queryInterface (iid, object);
}

Tyx::tresult ControlPanelApp::paramChanged (Tyx::IParameter*)
{
    return Tyx::kResultFalse;
}

bool ControlPanelApp::checkCommandCategory (const Tyx::CString& category)
{
    if (category == "File" || category == "Help" || category == "Application")
        return true;
    return Application::checkCommandCategory (category);
}

bool ControlPanelApp::interpretCommand (const Tyx::CommandMsg& message)
{
    if (Tyx::CommandDispatcher<ControlPanelApp>::dispatch (*this, commandTable, message))
        return true;
    return Application::interpretCommand (message);
}

// A check-only message answers true without acting. Otherwise only the last window is looked at
// (index 2 of 3 windows), and it is closed only when its title is the tips window's title.
bool ControlPanelApp::onCloseWindow (const Tyx::CommandMsg& message)
{
    if (message.isCheckOnly ())
        return true;
    Tyx::IWindowManager* windows = GetWindowManager ();
    const Tyx::int32 count = windows ? windows->countWindows () : 0;
    if (count > 0)
        if (Tyx::IWindow* last = windows->getWindow (count - 1))
        {
            Tyx::String title;
            last->getTitle (title);
            if (title == "Orvantix YVM Tips")
                last->close ();
        }
    return true;
}

bool ControlPanelApp::startup ()
{
    // The parameters are added only after Application::startup succeeded, and before
    // AppPreferences::load, which can only set parameters that already exist.
    if (!Application::startup ())
        return false;

    Tyx::ParamContainer& params = getParameters ();
    if (Tyx::IParameter* tips = params.addParam ("DontShowTipsAtStartup", kDontShowTips))
        tips->setState (Tyx::IParameter::kPersisted, true);
    if (Tyx::IParameter* onTop = params.addParam ("AlwayonTop", kAlwaysOnTop))
    {
        // "AlwayonTop" defaults to 0 when the file does not set it.
        onTop->setDefault (Tyx::Variant (Tyx::int64 (0)));
        onTop->setState (Tyx::IParameter::kPersisted, true);
    }
    if (Tyx::IParameter* version = params.addString ("appversionstr", kAppVersion))
    {
        Tyx::String text (kTitle);
        text.append (kVersionSuffix);
        version->setValue (Tyx::Variant (text, true), true);
    }
    params.addString ("driverversionstr", kDriverVersionText);
    params.addString ("driverversion", kDriverVersion);
    // Fills the two driver parameters that were just added.
    updateDriverVersion ();

    Tyx::Url preferences;
    if (getPreferencesFile (preferences))
        AppPreferences::load (preferences, *this);

    // A theme that fails to load ends startup with false, before any window is opened.
    if (!loadTheme (Tyx::Url ()))
        return false;
    mainWindow = openMainWindow (0, false);
    if (Tyx::IServiceManager* services = GetServiceManager ())
        services->startup ();
    return true;
}

void ControlPanelApp::updateDriverVersion ()
{
    uint32_t v = 0;
    DeviceManagerFactory::instance ()->getManager ()->getDriverVersion (v);
    const Tyx::String version (formatDriverVersion (v).c_str ());
    Tyx::String withLabel ("Driver version ");
    withLabel.append (version);
    if (Tyx::IParameter* parameter = findParameterByTag (kDriverVersion))
        parameter->setValue (Tyx::Variant (version, true), false);
    if (Tyx::IParameter* parameter = findParameterByTag (kDriverVersionText))
        parameter->setValue (Tyx::Variant (withLabel, true), false);
}

void ControlPanelApp::processCommandLine (const Tyx::ArgumentList& arguments)
{
    // Only the first argument after the program is read; an argument other than the five below
    // changes nothing.
    const Tyx::String argument = arguments.count > 1 ? arguments.at (1) : Tyx::String ();
    if (argument == "-quit" || argument == "-exitall")
        requestQuit ();
    else if (argument == "-hide")
    {
        if (mainWindow)
            mainWindow->close ();
        mainWindow = nullptr;
        // -hide clears mainWindow, so a later -hide does not close it again.
        showMixerWindows (false);
    }
    else if (argument == "-startup")
        noWindowAtStart = true;
    else if (argument.isEmpty ())
        showMixerWindows (true);
}

void ControlPanelApp::started ()
{
    // When quit was already requested, for example by "-quit", no device is opened and no timer or
    // remote control is started.
    if (isQuitting ())
        return;
    openDevices ();
    Tyx::Url preferences;
    if (getPreferencesFile (preferences))
    {
        // Two steps up from the preferences file, then into a folder named after the title: the
        // per-model folder lies beside the program's settings folder.
        Tyx::Url perModel (preferences);
        perModel.ascend ();
        perModel.ascend ();
        perModel.descend (Tyx::String (kTitle), Tyx::IUrl::kFolder);
        printConsoleLine ("Settings: " + pathOf (preferences) + "; per-model settings in " + pathOf (perModel));
    }
    ProcessorCheck::warnWithoutSSE2 ();
    startTimer (kTimerPeriod, true);
    startRemoteControl ();
}

void ControlPanelApp::startRemoteControl ()
{
    // The server first, on this thread: the listener's thread then only ever finds it made.
    ZELPAServer* server = ZELPAServer::instance ();
    if (server)
        server->setMixers (mixers);
    ZELPAListener* listener = server ? ZELPAListener::instance () : nullptr;
    if (!listener)
        return;
    listener->start ();
    const RemoteSettings& settings = server->getSettings ();
    printConsoleLine ("Remote control: TCP " + RemoteSettings::addressText (settings.bindAddress) + ":" +
                      std::to_string (listener->getPort ()) + ", announcements to " +
                      RemoteSettings::addressText (settings.announceAddress) + ":" + std::to_string (settings.announcePort) +
                      ", discovery on port " + std::to_string (server->getDiscoveryPort ()));
}

void ControlPanelApp::openDevices ()
{
    // The hooks let DeviceOpenLoop sleep, ask for quit, report mixer changes and print each opened
    // module while it knows nothing of the application.
    DeviceOpenLoop::Hooks hooks;
    hooks.sleep = [] (Tyx::int32 milliseconds) { Tyx::Clock::get ().sleepFor (milliseconds); };
    hooks.requestQuit = [this] { requestQuit (); };
    hooks.mixerChanged = [this] (int32_t flags) { onMixerChanged (flags); };
    hooks.observer = &MixerObserverRelay::instance ();
    hooks.opened = [] (DeviceManagerModule& module) {
        uint32_t version = 0;
        module.getManager ()->getDriverVersion (version);
        printConsoleLine ("Device plug-in " + utf8 (module.getName ()) + ": driver " + formatDriverVersion (version));
    };
    printConsoleLine (std::string (kTitle) + kVersionSuffix + ": device plug-ins from " +
                      DeviceManagerFactory::getDeviceFolder ());
    DeviceOpenLoop::run (*DeviceManagerFactory::instance (), hooks);
}

void ControlPanelApp::quitting ()
{
    // Set first, so that onMixerChanged stops posting and onIdle stops working before the timer
    // and the listener are stopped.
    quittingFlag.store (true);
    stopTimer ();
    // peekInstance, so that quitting never makes a listener that was not started.
    if (ZELPAListener* listener = ZELPAListener::peekInstance ())
        listener->stop ();
    Application::quitting ();
}

bool ControlPanelApp::shutdown ()
{
    // A mixer saves its settings when its window closes; one still open at quit would lose every change since,
    // and the next start would send the old file to the device.
    std::string unsaved;
    for (Tyx::int32 i = 0; i < mixers->countMixers (); i++)
        if (MixerComponent* mixer = mixers->getMixer (i))
            if (mixer->getWindow () && !mixer->saveSettings ())
                unsaved += std::string ("; settings of ") + MixerComponent::getSettingsModelName (mixer->getDeviceType ()) +
                           " not saved";
    // An unwritable file keeps the old one; the reason was said on standard error.
    Tyx::Url preferences;
    if (!getPreferencesFile (preferences))
        printConsoleLine ("Stopped" + unsaved + ".");
    else if (AppPreferences::save (preferences, *this))
        printConsoleLine ("Stopped; preferences saved to " + pathOf (preferences) + unsaved + ".");
    else
    {
        printNotWritten ("The preferences", preferences, lastFileErrorText ());
        printConsoleLine ("Stopped; preferences not saved" + unsaved + ".");
    }
    // The services stop before the mixers are released, and both happen before
    // Application::shutdown.
    if (Tyx::IServiceManager* services = GetServiceManager ())
        services->shutdown ();
    releaseMixers ();
    return Application::shutdown ();
}

void ControlPanelApp::releaseMixers ()
{
    // The server is detached only when it still holds this registry; a server given another
    // registry keeps it.
    if (ZELPAServer* server = ZELPAServer::peekInstance ())
        if (server->getMixers () == mixers.get ())
            server->setMixers (nullptr);
    mixers->releaseAll ();
}

void ControlPanelApp::activate ()
{
    showMixerWindows (true);
}

void ControlPanelApp::showMixerWindows (bool show)
{
    // Hiding closes every mixer's window; showing opens and brings to the front only those whose
    // device is connected.
    for (Tyx::int32 i = 0; i < mixers->countMixers (); i++)
    {
        MixerComponent* mixer = mixers->getMixer (i);
        if (!mixer)
            continue;
        if (!show)
            mixer->closeWindow ();
        else if (mixer->getDevice ()->isConnected ())
        {
            mixer->openWindow ();
            if (Tyx::IWindow* window = mixer->getWindow ())
                if (Tyx::UnknownPtr<Tyx::IWindowFrame> frame = window)
                    frame->activate ();
        }
    }
}

void ControlPanelApp::connectDevices ()
{
    // Runs on every device change; each pass adds only devices without a mixer and of a model that
    // has one.
    if (isQuitting ())
        return;
    Tyx::AutoPtr<Tyx::Iterator> modules = Tyx::adopt (DeviceManagerFactory::instance ()->newIterator ());
    if (!modules)
        return;
    while (Tyx::Object* object = modules->next ())
    {
        IDeviceManager* manager = static_cast<DeviceManagerModule*> (object)->getManager ();
        if (!manager)
            continue;
        // The relay observes every manager that connectDevices reaches, so later changes come back
        // through onMixerChanged.
        manager->addObserver (&MixerObserverRelay::instance ());
        for (int32_t index = 0, count = manager->countDevices (); index < count; index++)
        {
            IDevice* device = manager->getDeviceAt (index);
            if (!device)
                continue;
            const uint64_t deviceID = device->getDeviceID ();
            const int32_t model = device->getDeviceType ();
            if (mixers->findMixer (deviceID) || !hasMixer (model))
                continue;
            // Devices whose upper 32 ID bits equal kDSPCheckExemptHigh skip the engine check. For
            // the rest, kStatusNotSupported passes, kStatusOk passes only with
            // kDSPEngineInstalled, and every other answer stops the pass.
            if (uint32_t (deviceID >> 32) != kDSPCheckExemptHigh)
            {
                DSPEngineCheckRecord check;
                const int32_t status = device->getProperty (&check, sizeof (check));
                if (status != kStatusNotSupported && !(status == kStatusOk && check.answer == kDSPEngineInstalled))
                {
                    // The next pass tries again; the devices after this one wait for it.
                    Tyx::Alert::showWarning (Tyx::String (
                        "The software dsp engine was not installed correctly.  Please re-install and try again."));
                    return;
                }
            }
            char identity[96];
            // For example, model 5 and ID 0x1234 give " (model 5, ID 0x1234): ".
            std::snprintf (identity, sizeof (identity), " (model %d, ID 0x%llx): ", int (model),
                           static_cast<unsigned long long> (deviceID));
            MixerComponent* mixer = mixers->addMixer (MixerFactory::createMixer (model, deviceID));
            if (!mixer)
            {
                DeviceInfoRecord info;
                // One byte longer than the field, so the text is terminated even when the field is
                // full; it stays empty when the property fails.
                char name[sizeof (info.name) + 1] = {};
                if (device->getProperty (&info, sizeof (info)) == kStatusOk)
                    readText (info.name, name, sizeof (name));
                printConsoleLine ("Device connected: " + std::string (name) + identity + "no mixer for this model");
                continue;
            }
            // The mixer is set up in this order: tips flag, startup, window, start-without-window
            // flag, then its name and icon.
            printConsoleLine ("Device connected: " + utf8 (mixer->getTitle ()) + identity + mixer->myClass ().getRawClassName ());
            mixer->setTipsAtStartup (showTipsAtStartup ());
            mixer->startup ();
            mixer->prepareWindow ();
            mixer->setNoWindowAtStart (noWindowAtStart);
            mixer->updateNameAndIcon ();
        }
    }
}

// Only collects the flags; the work happens later in onIdle on the GUI thread. The answer is
// always 0.
int32_t ControlPanelApp::onMixerChanged (int32_t flags)
{
    if (!isQuitting ())
        changes.post (flags);
    return 0;
}

void ControlPanelApp::onIdle ()
{
    TYX_ASSERT_GUI_THREAD ();
    if (isQuitting ())
        return;
    if (ZELPAServer* server = ZELPAServer::peekInstance ())
        server->idle ();
    // peek avoids reading the clock when nothing was posted; take can still answer 0 for the given
    // time, and then nothing happens on this turn.
    if (changes.peek () == 0)
        return;
    const int32_t mask = changes.take (Tyx::Clock::get ().now ());
    if (mask == 0)
        return;
    // Only device bits trigger reconnection, and the driver text is refreshed first; the observers
    // get the whole mask, whatever its bits.
    if ((mask & (kChangeDevices | kChangeDevicesResend)) && !isQuitting ())
    {
        updateDriverVersion ();
        connectDevices ();
    }
    // An observer added by another observer's reaction hears the next batch, not this one; one removed by an
    // earlier observer's reaction (a page released with its mixer) hears nothing more.
    busObservers.notify (mask);
}

void ControlPanelApp::addBusObserver (IGUIDeviceBusObserver* observer)
{
    busObservers.add (observer);
}

void ControlPanelApp::removeBusObserver (IGUIDeviceBusObserver* observer)
{
    busObservers.remove (observer);
}

bool ControlPanelApp::showTipsAtStartup ()
{
    Tyx::IParameter* parameter = findParameterByTag (kDontShowTips);
    // The tips show when the parameter is missing or its value is 0.
    return !parameter || parameter->getValue ().asDouble () == 0;
}

bool ControlPanelApp::getPreferencesFile (Tyx::Url& url)
{
    Tyx::ISystem* system = GetSystem ();
    // False when there is no system object or the support folder cannot be named; the file is the
    // title plus ".xml" inside that folder.
    if (!system || !system->getFolder (url, Tyx::ISystem::kAppSupportFolder))
        return false;
    Tyx::String name (kTitle);
    name.append (".xml");
    return url.descend (name, Tyx::IUrl::kFile);
}

} // namespace Veltaron
