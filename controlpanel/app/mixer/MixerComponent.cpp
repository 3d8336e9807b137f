/*
 * Runs one device's mixer. The constructor reads the device record, builds cached parameters and
 * registers the key handler. prepareWindow then builds the window view from the theme, and the
 * window parameter opens and closes the window. The idle timer polls the device unless the UI is
 * locked. Bus changes re-read the device info, close or reopen the window depending on connection
 * and host control, and then load settings or resync inside an update bracket. Settings live in
 * one XML file per model name. upgradeFirmware locks the UI and drives FirmwareProgress and its
 * timer around the device's upgrade.
 */
#include "controlpanel/app/mixer/MixerComponent.h"

#include "controlpanel/app/mixer/FirmwareProgress.h"
#include "controlpanel/app/mixer/FirmwareProgressTimer.h"
#include "controlpanel/app/mixer/MixerDocuments.h"
#include "controlpanel/app/shared/ConsoleLines.h"
#include "controlpanel/app/mixer/MixerKeyEventHandler.h"

#include "controlpanel/app/devicehost/DeviceManagerFactory.h"
#include "controlpanel/app/components/ParamDocument.h"
#include "controlpanel/app/components/DeviceWrite.h"
#include "controlpanel/app/mixer/ChannelComponent.h"

#include "app/gui/Alert.h"
#include "app/progress/ProgressDialog.h"
#include "core/files/AtomicFile.h"
#include "core/objects/Message.h"
#include "core/time/Clock.h"
#include "core/url/Url.h"
#include "core/xml/XmlNode.h"
#include "core/xml/XmlTreeParser.h"
#include "tyx/app/params/IAliasParameter.h"
#include "tyx/app/params/IImageProvider.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IGUI.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/IWindow.h"
#include "tyx/gui/IWindowManager.h"
#include "tyx/system/IProgressNotify.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"

#include <cmath>
#include <cstring>

namespace Veltaron {

TYX_DEFINE_CLASS_HIDDEN (MixerComponent, FormBasedComponent);

namespace {

constexpr const char* kInvalidFirmwareText =
    "To use this version of control software,  you must upgrade your firmware. \nPress \"Upgrade\" to continue.";
constexpr const char* kHostInControlText = "Hollowmere is in control";
constexpr Tyx::int32 kKeyPrevious = 12;
constexpr Tyx::int32 kKeyNext = 14;

// Handed to device->idle as the sleep function the device may call.
void sleepMilliseconds (int32_t milliseconds)
{
    Tyx::Clock::get ().sleepFor (milliseconds);
}

// The window manager doubles as the key handler list; without one, answers null.
Tyx::IUIEventHandlerList* keyHandlers ()
{
    Tyx::IWindowManager* windows = ::GetWindowManager ();
    return windows ? Tyx::UnknownPtr<Tyx::IUIEventHandlerList> (windows).get () : nullptr;
}

} // namespace

//------------------------------------------------------------------------------------------------
// Construction
//------------------------------------------------------------------------------------------------

MixerComponent::MixerComponent (uint64_t deviceID, const Tyx::String& name, const Tyx::String& title)
: FormBasedComponent (name, title),
  deviceID (deviceID),
  device (DeviceManagerFactory::instance ()->findDevice (deviceID)),
  channels (Tyx::makeAuto<ChannelList> ())
{
    readDeviceInfo ();
    // The buffer is one byte longer than the field and zeroed, which leaves room for a terminator
    // after a full-length name.
    char deviceName[sizeof (deviceInfo.name) + 1] = {};
    readText (deviceInfo.name, deviceName, sizeof (deviceName));
    setName (Tyx::String (deviceName));
    setTitle (Tyx::String (deviceName));

    Tyx::ParamContainer& list = getParameters ();
    cacheParam (list.addString ("deviceName", kDeviceName));
    // The icon parameter is kept directly rather than cached; updateNameAndIcon sets its image.
    deviceIcon = list.addImage ("deviceIcon", kDeviceIcon);
    cacheParam (list.addParam ("window", kWindow));
    cacheParam (list.addParam ("invalidfirmware", kInvalidFirmware));
    // The upgrade trigger starts at 0, so paramChanged sees any later nonzero value as a press.
    if (Tyx::IParameter* upgrade = cacheParam (list.addParam ("upgradeFirmware", kUpgradeFirmware)))
        upgrade->setValue (Tyx::Variant (Tyx::int64 (0)), true);
    cacheParam (list.addParam ("lockUI", kLockUI));
    cacheParam (list.addParam ("HMinControl", kHMinControl));
    cacheParam (list.addParam ("SetDontShowHMControl", kSetDontShowHMControl));
    cacheParam (list.addParam ("ConfirmDontShowHMControl", kConfirmDontShowHMControl));
    // Showing starts at 1 without notification. The persisted flag lets saveParams write this
    // value, since isPersistedAndNamed selects it.
    if (Tyx::IParameter* show = cacheParam (list.addParam ("showHMControl", kShowHMControl)))
    {
        show->setValue (Tyx::Variant (Tyx::int64 (1)), false);
        show->setState (Tyx::IParameter::kPersisted, true);
    }
    if (Tyx::IParameter* message = cacheParam (list.addString ("HMinControlMsg", kHMinControlMsg)))
        message->setValue (Tyx::Variant (Tyx::String (kHostInControlText), true), true);
    if (Tyx::IParameter* message = cacheParam (list.addString ("invalidfirmwareMsg", kInvalidFirmwareMsg)))
        message->setValue (Tyx::Variant (Tyx::String (kInvalidFirmwareText), true), true);

    // The list watches the mixer, so the strips it makes get this mixer.
    channels->setMixer (this);
    keyHandler = Tyx::makeAuto<MixerKeyEventHandler> (this);
    if (Tyx::IUIEventHandlerList* handlers = keyHandlers ())
        handlers->addHandler (keyHandler);
}

MixerComponent::~MixerComponent ()
{
    // Whoever observes the mixer (its key handler among them) lets go of it now.
    Tyx::AutoPtr<Tyx::Message> destroyed = Tyx::makeAuto<Tyx::Message> (Tyx::kDestroyed);
    // The destroyed message goes out first, so observers such as the key handler let go before
    // anything is torn down.
    signal (*destroyed);
    watchers.clear ();
    // Aliases of the strips and effects units may point at parameters that go with them.
    for (Tyx::int32 i = 0; i < countParameters (); i++)
        if (Tyx::UnknownPtr<Tyx::IAliasParameter> alias = getParameterAt (i))
            alias->setTarget (nullptr);
    // The key handler leaves the window manager's list before its reference is dropped.
    if (keyHandler)
        if (Tyx::IUIEventHandlerList* handlers = keyHandlers ())
            handlers->removeHandler (keyHandler);
    keyHandler = nullptr;
    if (window)
        if (Tyx::UnknownPtr<Tyx::IWindowFrame> frame = window.get ())
            frame->removeEventHandler (this);
    window = nullptr;
    // Dropping the list releases the items and their strips.
    channels = nullptr;
    stopTimer ();
}

void MixerComponent::readDeviceInfo ()
{
    DeviceInfoRecord record;
    // A failed read leaves a zeroed record. The id is set afterwards, so the record carries its id
    // either way.
    if (device->getProperty (&record, sizeof (record)) == kStatusOk)
        deviceInfo = record;
    else
    {
        deviceInfo = DeviceInfoRecord ();
    }
    deviceInfo.id = kRecordDeviceInfo;
}

Tyx::tresult MixerComponent::queryInterface (Tyx::UIDRef iid, void** object)
{
    // IDataTarget, the timer task through IdleClient, and IWindowEventHandler are answered here
    // before the form component's interfaces.
    if (Tyx::answerInterface<Tyx::IDataTarget> (static_cast<Tyx::IDataTarget*> (this), iid, object) ||
        Tyx::answerInterface<Tyx::ITimerTask> (static_cast<Tyx::IdleClient*> (this), iid, object) ||
        Tyx::answerInterface<Tyx::IWindowEventHandler> (static_cast<Tyx::IWindowEventHandler*> (this), iid, object))
        return Tyx::kResultOk;
    return FormBasedComponent::queryInterface (iid, object);
}

Tyx::IUnknown* MixerComponent::getObject (const Tyx::CString& name)
{
    // Both names answer the mixer itself, so ofController works on the mixer as well as on a
    // strip.
    if (name == "dropTarget" || name == "mixer")
        return static_cast<Tyx::IController*> (this);
    return FormBasedComponent::getObject (name);
}

MixerComponent* MixerComponent::ofController (Tyx::IController* controller)
{
    return controller ? Tyx::unknownCast<MixerComponent> (controller->getObject ("mixer")) : nullptr;
}

void MixerComponent::forgetWindow ()
{
    // The window view holds the mixer as its controller: without letting go of it the mixer would never end.
    if (window)
    {
        if (Tyx::UnknownPtr<Tyx::IWindowFrame> frame = window.get ())
            frame->removeEventHandler (this);
        // The member is cleared before close. A destroyed event raised during close then finds no
        // window to match in onWindowEvent.
        Tyx::AutoPtr<Tyx::IWindow> closing = window;
        window = nullptr;
        closing->close ();
    }
    windowView = nullptr;
    stopTimer ();
}

//------------------------------------------------------------------------------------------------
// Channels and watchers
//------------------------------------------------------------------------------------------------

ChannelComponent* MixerComponent::getChannel (Tyx::int32 index) const
{
    // Items without a strip and indices out of range give null.
    return channels ? channels->getStrip (index) : nullptr;
}

ChannelComponent* MixerComponent::findChannel (int32_t channelType, Tyx::int32 n) const
{
    if (!channels)
        return nullptr;
    // n counts only strips of the given type. For example, n = 1 returns the second strip of that
    // type, and items without a strip are passed over.
    for (Tyx::int32 i = 0; i < channels->count (); i++)
        if (ChannelComponent* strip = channels->getStrip (i))
            if (strip->getChannelType () == channelType && n-- == 0)
                return strip;
    return nullptr;
}

Tyx::int32 MixerComponent::indexOfChannel (const ChannelComponent* strip) const
{
    if (!channels || !strip)
        return -1;
    // Compares by identity; a strip absent from the list gives -1.
    for (Tyx::int32 i = 0; i < channels->count (); i++)
        if (channels->getStrip (i) == strip)
            return i;
    return -1;
}

void MixerComponent::addNetworkWatcher (INetworkWatcher* watcher)
{
    if (!watcher)
        return;
    // share adds one reference and the release drops the caller's, so the list ends up holding
    // exactly the caller's former reference.
    Tyx::AutoPtr<INetworkWatcher> held;
    held.share (watcher);
    watcher->release ();    // the caller's reference is the list's now
    watchers.push_back (held);
}

void MixerComponent::resendWatchers ()
{
    // A watcher's send may add another watcher; the ones added meanwhile wait for the next hello.
    const std::vector<Tyx::AutoPtr<INetworkWatcher>> current = watchers;
    for (const auto& watcher : current)
        watcher->send ();
}

int32_t MixerComponent::getDeviceType ()
{
    return device->getDeviceType ();
}

//------------------------------------------------------------------------------------------------
// Parameters
//------------------------------------------------------------------------------------------------

void MixerComponent::setParam (Tyx::int32 tag, double value, bool notify)
{
    // Uncached tags are ignored; getParamValue likewise answers 0 for them.
    if (Tyx::IParameter* parameter = getCachedParam (tag))
        parameter->setValue (Tyx::Variant (value), notify);
}

double MixerComponent::getParamValue (Tyx::int32 tag)
{
    Tyx::IParameter* parameter = getCachedParam (tag);
    return parameter ? parameter->getValue ().asDouble () : 0.;
}

bool MixerComponent::sendValueRecord (int32_t record, int32_t value)
{
    ValueRecord set;
    set.id = record;
    set.value = value;
    // Sends a single record with the given id and value; answers what the write answers.
    return writeDeviceRecord (*device, set);
}

bool MixerComponent::isConnected ()
{
    return device->isConnected ();
}

Tyx::tresult MixerComponent::paramChanged (Tyx::IParameter* parameter)
{
    if (!parameter)
        return Tyx::kResultFalse;
    switch (parameter->getTag ())
    {
    case kDeviceName:
    {
        Tyx::String text;
        parameter->toString (text);
        // The ASCII buffer has the size of the record's name field, so a longer name is cut to
        // fit.
        char ascii[sizeof (DeviceNameRecord::name)] = {};
        text.toASCII (ascii, sizeof (ascii));
        DeviceNameRecord record;
        writeText (record.name, ascii);
        if (!writeDeviceRecord (*device, record))
        {
            // The device keeps its name, and so do the window and the name's field.
            const Tyx::MutableCString kept (getTitle ());
            // The reverted value is set without notification, so this case is not entered again.
            parameter->setValue (Tyx::Variant (getTitle (), true), false);
            deviceValues.noteRefusal (parameter, kRecordDeviceName, kept.str ());
            return Tyx::kResultFalse;
        }
        // Name and title follow the device only after the device accepted the new name.
        setName (Tyx::String (ascii));
        setTitle (Tyx::String (ascii));
        return Tyx::kResultFalse;
    }
    case kWindow:
        // The window opens or closes only while the device is connected and no host is in control.
        // Otherwise the parameter quietly falls back to 0.
        if (!isHostInControl () && isConnected ())
        {
            const Tyx::Variant value = parameter->getValue ();
            if (value.asDouble () != 0)
                openWindow ();
            else
                closeWindow ();
            return Tyx::kResultFalse;
        }
        parameter->setValue (Tyx::Variant (Tyx::int64 (0)), false);
        return Tyx::kResultTrue;
    case kUpgradeFirmware:
    {
        // The trigger goes back to 0 before the upgrade runs, so it can be pressed again
        // afterwards.
        parameter->setValue (Tyx::Variant (Tyx::int64 (0)), false);
        bool notConnected = false;
        upgradeFirmware (notConnected);
        return Tyx::kResultFalse;
    }
    case kConfirmDontShowHMControl:
        // Only a set "don't show" box hides the host-control notice, and it does so quietly.
        if (Tyx::int64 (getParamValue (kSetDontShowHMControl)) > 0)
            setParam (kShowHMControl, 0, false);
        return Tyx::kResultFalse;
    default:
        return FormBasedComponent::paramChanged (parameter);
    }
}

bool MixerComponent::isLocked ()
{
    // The UI counts as locked while either lockUI or invalid firmware is set; onIdleTimer stops
    // polling the device in that state.
    return getParamValue (kLockUI) != 0 || getParamValue (kInvalidFirmware) != 0;
}

void MixerComponent::setLockUI (bool state)
{
    setParam (kLockUI, state ? 1 : 0, true);
}

void MixerComponent::setInvalidFirmware (bool state)
{
    setParam (kInvalidFirmware, state ? 1 : 0, true);
}

//------------------------------------------------------------------------------------------------
// Life, window and timer
//------------------------------------------------------------------------------------------------

void MixerComponent::startup ()
{
    // Starts the idle timer that polls the device.
    startTimer (kTimerPeriod, true);
}

void MixerComponent::prepareWindow ()
{
    // The window view is built only once; later calls keep the first one.
    if (windowView)
        return;
    Tyx::ITheme* theme = getTheme ();
    if (!theme)
        return;
    Tyx::AutoPtr<Tyx::IView> view = Tyx::adopt (theme->createView (formName.str (), static_cast<Tyx::IController*> (this), 0));
    // A view that cannot make a window is released here through the AutoPtr, and windowView stays
    // empty.
    if (!view || !Tyx::UnknownPtr<Tyx::IWindowSource> (view.get ()).get ())
        return;
    windowView = view;
    // The firmware check happens as soon as the view exists, so the invalid firmware notice can
    // show in the first window.
    setInvalidFirmware (!device->isFirmwareValid ());
}

void MixerComponent::openWindow ()
{
    // An existing window is only shown and activated, and only while the device is connected and
    // no host is in control.
    if (window)
    {
        if (!isHostInControl () && isConnected ())
        {
            setInvalidFirmware (!device->isFirmwareValid ());
            if (Tyx::UnknownPtr<Tyx::IWindowFrame> frame = window.get ())
            {
                frame->show ();
                frame->activate ();
            }
            // The window parameter is updated without notification, so paramChanged does not call
            // openWindow again.
            setParam (kWindow, 1, false);
            updateNameAndIcon ();
        }
        else
            setParam (kWindow, 0, false);
        return;
    }
    if (!windowView)
        return;
    Tyx::UnknownPtr<Tyx::IWindowSource> source = windowView.get ();
    Tyx::IWindow* made = source ? source->makeWindow () : nullptr;
    if (!made)
        return;
    // share adds the mixer's own reference to the window that makeWindow made.
    window.share (made);
    // Registering for window events lets close requests and destruction reach onWindowEvent.
    if (Tyx::UnknownPtr<Tyx::IWindowFrame> frame = made)
        frame->addEventHandler (this);
    setParam (kWindow, 1, false);
    window->setTitle (getTitle ());
    // The timer restarts only if it is not already registered, because forgetWindow and window
    // destruction stop it.
    if (!isRegistered ())
        startTimer (kTimerPeriod, true);
}

void MixerComponent::closeWindow ()
{
    if (!window)
        return;
    // The local reference keeps the window alive while close runs. The member stays set; only
    // forgetWindow, the destructor and the destroyed event clear it.
    Tyx::AutoPtr<Tyx::IWindow> closing = window;
    closing->close ();
    setParam (kWindow, 0, false);
    // Each close saves the settings, whether it comes from the parameter, a close request or a bus
    // change.
    saveSettings ();
    updateNameAndIcon ();
}

bool MixerComponent::onWindowEvent (Tyx::WindowEvent& event)
{
    switch (event.type)
    {
    case Tyx::kWindowDestroyed:
        stopTimer ();
        // Only this mixer's own window is dropped; events for other windows leave the member
        // alone.
        if (window && event.window == window.get ())
        {
            if (Tyx::UnknownPtr<Tyx::IWindowFrame> frame = window.get ())
                frame->removeEventHandler (this);
            window = nullptr;
        }
        return true;
    case Tyx::kWindowCloseRequested:
        closeWindow ();
        return false;
    default:
        return true;
    }
}

void MixerComponent::updateNameAndIcon ()
{
    if (Tyx::IParameter* name = getCachedParam (kDeviceName))
        name->setValue (Tyx::Variant (getTitle (), true), false);
    if (!deviceIcon)
        return;
    // For an icon name N, the image is "DeviceIcon:N", or "DeviceIcon:Nlit" while the window is
    // visible.
    Tyx::MutableCString imageName ("DeviceIcon:");
    imageName += getIconName ();
    if (window)
        if (Tyx::UnknownPtr<Tyx::IWindowFrame> frame = window.get (); frame && frame->isVisible ())
            imageName += "lit";
    Tyx::ITheme* theme = getTheme ();
    // Without a theme the icon is cleared.
    deviceIcon->setImage (theme ? theme->getImage (imageName.str ()) : nullptr, false);
}

void MixerComponent::onIdleTimer ()
{
    // While locked, for example during a firmware upgrade, the device is not polled.
    if (!isLocked ())
        device->idle (&sleepMilliseconds);
}

void MixerComponent::onBusChange (int32_t flags)
{
    pageBus.notify (flags);
    // Device info changes only re-read the record and retitle an open window.
    if (flags & kChangeDeviceInfo)
    {
        readDeviceInfo ();
        if (window)
        {
            char deviceName[sizeof (deviceInfo.name) + 1] = {};
            readText (deviceInfo.name, deviceName, sizeof (deviceName));
            window->setTitle (Tyx::String (deviceName));
        }
    }
    // The rest runs only for device list changes or resend requests.
    if ((flags & (kChangeDevices | kChangeDevicesResend)) == 0)
        return;
    if (isConnected ())
        readDeviceInfo ();

    ValueRecord host;
    host.id = kRecordHostInControl;
    // Host control is asked of the device's manager, not of the device. It counts only when the
    // query succeeds and the value is positive.
    const int32_t status = DeviceManagerFactory::instance ()->findManagerOfDevice (deviceID)->getProperty (&host, sizeof (host));
    hostInControl = status == kStatusOk && host.value > 0;
    setParam (kHMinControl, hostInControl ? 1 : 0, true);

    const bool connected = isConnected ();
    // Losing the device or handing it to the host marks the window for reopening and closes it.
    if (!connected || isHostInControl ())
    {
        reopenWindow = true;
        closeWindow ();
    }
    else if (reopenWindow)
    {
        // The first reconnection after start opens no window when noWindowAtStart is set. The flag
        // is then cleared, so later reconnections do open it.
        if (!noWindowAtStart)
            openWindow ();
        noWindowAtStart = false;
    }
    if (isHostInControl () || !connected)
        return;

    // The bracket only tells the device what comes; the state inside it is written and checked on its own.
    (void) sendValueRecord (kRecordUpdateBracket, 0);
    device->reset ();
    updateChannelNames ();
    // A new device list loads the stored settings, while a resend pushes the current parameter
    // values to the device.
    if (flags & kChangeDevices)
        loadSettings ();
    else
        syncToDevice ();
    (void) sendValueRecord (kRecordUpdateBracket, 1);
}

//------------------------------------------------------------------------------------------------
// Settings
//------------------------------------------------------------------------------------------------

const char* MixerComponent::getSettingsModelName (int32_t modelCode)
{
    // The returned name is both the settings file name and the model named in save failure
    // messages.
    switch (modelCode)
    {
    case kModelOX2: return "OX 2";
    case kModelOX4: return "OX 4";
    case kModelOX8: return "OX 8";
    default: return "ERROR";    // the bus-powered models share this file: stored settings rely on the name
    }
}

bool MixerComponent::getSettingsFile (Tyx::Url& url)
{
    Tyx::ISystem* system = ::GetSystem ();
    if (!system || !system->getFolder (url, Tyx::ISystem::kAppSupportFolder))
        return false;
    // The file lives beside the application support folder in a fixed folder. For example, the OX
    // 4 model uses "OX 4.xml", and other models use "ERROR.xml".
    url.ascend ();
    Tyx::String fileName (getSettingsModelName (getDeviceType ()));
    fileName.append (".xml");
    return url.descend (Tyx::String ("Orvantix YVM"), Tyx::IUrl::kFolder) && url.descend (fileName, Tyx::IUrl::kFile);
}

bool MixerComponent::saveSettings ()
{
    Tyx::Url file;
    if (!getSettingsFile (file))
        return false;
    Tyx::XmlNode root (Tyx::String ("document"));
    root.setAttribute ("name", "settings");
    saveParams (root);
    std::string reason;
    if (MixerDocuments::writeDocument (file, root, &reason))
    {
        // A success clears the remembered failure, so a later failure is reported again.
        unsavedReason.clear ();
        return true;
    }
    // Closing the window and quitting both save: the same failure is said once.
    if (reason.empty ())
        reason = "unknown reason";
    // A failure is printed only when its reason differs from the last one.
    if (reason != unsavedReason)
        printNotWritten (std::string ("The settings of ") + getSettingsModelName (getDeviceType ()), file, reason);
    unsavedReason = reason;
    return false;
}

void MixerComponent::loadSettings ()
{
    Tyx::Url file;
    Tyx::AutoPtr<Tyx::XmlNode> root;
    const bool located = getSettingsFile (file);
    // Leftovers of an interrupted atomic write are removed before reading.
    if (located)
        Tyx::AtomicFile::removeLeftovers (file);
    const MixerDocuments::ReadResult result = located ? MixerDocuments::readDocument (file, root) : MixerDocuments::kMissing;
    // Without a settings file the device gets the current values. A read that fails in another way
    // loads nothing and sends nothing.
    if (result == MixerDocuments::kMissing)
        syncToDevice ();
    else if (result == MixerDocuments::kRead)
        loadParams (*root);
}

void MixerComponent::saveParams (Tyx::XmlNode& node)
{
    // Only persisted parameters that have a name are written, with strings stored as text.
    ParamDocument::writeParams (node, *this, ParamDocument::isPersistedAndNamed, {.textForStrings = true});
}

void MixerComponent::loadParams (const Tyx::XmlNode& node)
{
    ParamDocument::readParams (node, [this] (const Tyx::CString& name) { return findParameter (name); },
                               {.equal = ParamReadPolicy::kSetAgain, .textForStrings = true});
}

//------------------------------------------------------------------------------------------------
// Keys
//------------------------------------------------------------------------------------------------

bool MixerComponent::onKeyEvent (Tyx::GUIEvent& event)
{
    if (event.eventClass != Tyx::kKeyEvent || event.eventType != Tyx::kKeyDown)
        return false;
    return onKeyDown (static_cast<const Tyx::KeyEvent&> (event));
}

bool MixerComponent::onKeyDown (const Tyx::KeyEvent& event)
{
    // Any modifier leaves the key to other handlers.
    if (event.modifiers & Tyx::kModifierMask)
        return false;
    if (event.virtualKey == kKeyPrevious)
        selectAdjacentChannel (false);
    else if (event.virtualKey == kKeyNext)
        selectAdjacentChannel (true);
    else
        return false;
    return true;
}

void MixerComponent::selectAdjacentChannel (bool next)
{
    Tyx::IParameter* select = findParameter ("select");
    if (!select)
        return;
    const Tyx::int32 step = next ? 1 : -1;
    // Starts one step from the current selection and walks until a selectable strip turns up.
    for (Tyx::int32 candidate = Tyx::int32 (select->getValue ().asDouble ()) + step;; candidate += step)
    {
        ChannelComponent* strip = getChannel (candidate);
        // The walk ends at the first index without a strip, including the ends of the list.
        if (!strip)
            return;
        // Going forward, linked strips at odd indices are passed over; going back, linked strips
        // at even indices are. For example, from 2 going forward, a linked strip at 3 is skipped
        // and 4 is tried.
        const bool odd = (candidate & 1) != 0;
        if (strip->isLinked () && (next ? odd : !odd))
            continue;
        if (canSelectChannel (candidate))
        {
            select->setValue (Tyx::Variant (Tyx::int64 (candidate)), true);
            return;
        }
    }
}

//------------------------------------------------------------------------------------------------
// Firmware
//------------------------------------------------------------------------------------------------

bool MixerComponent::askFirmwareUpgrade (int32_t)
{
    Tyx::String text ("There is new firmware available for your unit \"");
    text.append (getTitle ());
    text.append (".\"\nWe recommend installing the new firmware. \n\nProceed?");
    return Tyx::Alert::ask (text, 0) == 1;
}

Tyx::int32 MixerComponent::getFirmwareDuration (int32_t imageIndex)
{
    // Images 100 to 103 on a model with a mixer expect 5000, and everything else 100. The timer
    // spreads the progress bar over this value.
    return imageIndex >= 100 && imageIndex <= 103 && hasMixer (getDeviceType ()) ? 5000 : 100;
}

bool MixerComponent::upgradeFirmware (bool& notConnected)
{
    // notConnected is set before the check, so an early return reports it.
    notConnected = true;
    if (!isConnected ())
        return false;
    notConnected = false;
    if (!askFirmwareUpgrade (kFirmwareImage))
    {
        Tyx::Alert::showInfo (Tyx::String ("Firmware upgrade cancelled.\n\nThe device was not changed."));
        return true;
    }
    // Locking stops onIdleTimer from polling the device while the firmware is written.
    setLockUI (true);
    // Clearing the flag hides the invalid firmware notice during the upgrade; it is checked again
    // at the end.
    setInvalidFirmware (false);
    FirmwareProgress::sleep (1);
    // Settings are saved before the device changes.
    saveSettings ();

    Tyx::AutoPtr<Tyx::IProgressNotify> dialog = Tyx::newProgressDialog (Tyx::String ("Firmware update..."));
    // The dialog is registered first, so reports from the plug-in during the upgrade find it.
    FirmwareProgress::begin (dialog);
    if (dialog)
        dialog->beginProgress ();
    beforeFirmwareUpgrade (&FirmwareProgress::callback, kFirmwareImage);
    int32_t status = kStatusFailed;
    {
        // The timer lives only for this block, and its destructor stops it once the upgrade
        // returns.
        Tyx::AutoPtr<FirmwareProgressTimer> timer =
            Tyx::makeAuto<FirmwareProgressTimer> (getFirmwareDuration (kFirmwareImage), &FirmwareProgress::callback);
        FirmwareProgress::sleep (10);
        status = device->upgradeFirmware (&FirmwareProgress::callback, kFirmwareImage);
        timer->stop ();
    }
    // Reports the plug-in made from its own thread show before the final "Complete." report at
    // 1.0.
    FirmwareProgress::applyPending ();
    FirmwareProgress::callback ("Complete.", 300, 1.0);
    // The after-upgrade hook runs only on success or when a power cycle is asked for.
    if (status == kStatusOk || status == kStatusPowerCycle)
        afterFirmwareUpgrade (kFirmwareImage);
    if (dialog)
        dialog->endProgress ();
    // The dialog is forgotten after endProgress, so no late report reaches it.
    FirmwareProgress::end ();
    dialog = nullptr;
    setLockUI (false);
    // Unlocking comes before the firmware check, which may lock the UI again through the invalid
    // firmware flag.
    setInvalidFirmware (!device->isFirmwareValid ());

    // The message follows the status: one text for a power cycle, one for success, and one for any
    // other status.
    const char* message =
        status == kStatusPowerCycle
            ? "Your firmware programming is complete.  Power off your device,  and then turn it back on. Press \"OK\" to continue."
        : status == kStatusOk
            ? "Your firmware programming is complete. Press \"OK\" to continue."
            : "Your firmware upgrade detected an error.  Unplug your device and power off the unit.  Then turn it back on "
              "and replug the USB. When you're finished, Press \"OK\" to continue.";
    Tyx::Alert::showWarning (Tyx::String (message));
    return true;
}

} // namespace Veltaron
