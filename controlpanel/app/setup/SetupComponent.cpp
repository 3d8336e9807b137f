/*
 * The setup page of one device: it shows the device's sample rate, clock source, streaming mode,
 * digital input and output modes, buffer size and firmware version as parameters, and turns the
 * user's changes to them back into records written to the device. The constructor builds the
 * parameters, fills the lists from the device and joins a DeviceBus, whose onBusChange re-reads
 * the records its flags name. paramChanged sends each change to a change method. That method
 * re-reads the device, writes only when the choice differs, and reloads the list when the device
 * refuses. The page also runs the lockout-code dialog, adds a firmware command to the actions
 * menu, and saves and loads its persisted parameters under a setup-prefs node. The destructor
 * undoes the bus membership and the meter options published at construction.
 */
#include "controlpanel/app/setup/SetupComponent.h"

#include "controlpanel/app/devicehost/DeviceBus.h"
#include "controlpanel/app/components/ParamDocument.h"
#include "controlpanel/app/mixer/MixerComponent.h"
#include "controlpanel/app/mixer/MixerDocuments.h"
#include "controlpanel/app/shared/BackgroundControl.h"
#include "controlpanel/app/shared/GridHoverControl.h"
#include "controlpanel/app/shared/MediaFormatters.h"
#include "controlpanel/app/shared/MeterOptions.h"

#include "app/gui/Alert.h"
#include "app/gui/DialogBox.h"
#include "core/containers/Iterator.h"
#include "core/xml/XmlNode.h"
#include "tyx/app/params/IListParameter.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/core/objects/IMessage.h"
#include "tyx/gui/IMenu.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ViewAttributes.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Veltaron {

TYX_DEFINE_CLASS (SetupComponent, DeviceComponent);

// Each row ties a command category and name to a member handler; the row of nulls ends the table.
const Tyx::CommandDispatcher<SetupComponent>::Row SetupComponent::commandTable[] = {
    {"actionsmenu", "Check Firmware", &SetupComponent::checkFirmware, 4},
    {nullptr, nullptr, nullptr, 0}};

namespace {

// Runs at static initialisation, so the table is known to the dispatcher before any page handles a
// command.
[[maybe_unused]] const bool setupCommandsRegistered = Tyx::CommandDispatcher<SetupComponent>::registerCommands ();

// The whole buffer-size list: it is never read from the device, and changeBufferSize turns the
// chosen entry back into a number.
constexpr const char* kBufferSizes[] = {"64", "128", "256", "512", "1024", "2048"};
// Each name becomes an integer parameter, in this order, with consecutive tags starting at
// kFirstLoadReadout; the thirteen names take that tag plus 0 through 12.
constexpr const char* kLoadReadouts[] = {"copyints",     "extractfloats", "rendereq",    "rendercomp", "rendergate",
                                         "renderreverb", "renderchorus",  "renderdelay", "renderFX",   "rendermeters",
                                         "renderinput",  "renderoutput",  "dspcycle"};
constexpr Tyx::int32 kLoadReadoutMax = 100000000;
// Raised maximum for the streaming-mode list, matching the largest index modeToIndex can return.
constexpr Tyx::int32 kHighestModeIndex = 4;

const char* kSyncNotAllowedText = "Action not allowed.  Check your sync and samplerate settings.";
const char* kAsioInUseText =
    "ASIO Device is in use.  You must close any application using this ASIO device before changing this setting.";
const char* kSoundInUseText =
    "Sound Device is in use.  You must close any application using this sound device before changing this setting.";

// Null when the parameter is null or has no list interface.
Tyx::IListParameter* listOf (Tyx::IParameter* parameter)
{
    return Tyx::UnknownPtr<Tyx::IListParameter> (parameter).get ();
}

/// Replaces a list's entries; the list parameter keeps its maximum in step with its entries.
void fillList (Tyx::IParameter& parameter, const std::vector<Tyx::String>& entries)
{
    // A parameter without a list interface is left untouched, with its maximum unchanged.
    Tyx::IListParameter* list = listOf (&parameter);
    if (!list)
        return;
    list->removeAll ();
    for (const Tyx::String& entry : entries)
        list->appendString (entry, -1);
    // The maximum is the last valid index: three entries give 2, and an empty list gives -1.
    parameter.setMax (Tyx::Variant (Tyx::int64 (entries.size ()) - 1));
}

/// A count as the page uses it: at most the list's capacity; 0 for a count below 1, which changes nothing.
int32_t usableCount (int32_t count, int32_t capacity)
{
    // For example, count 20 with capacity 16 gives 16, count 5 gives 5, and count -3 gives 0;
    // callers return early on 0.
    return count < 1 ? 0 : count > capacity ? capacity : count;
}

// Copies a fixed-size character field from a device record into a local buffer of the same size
// through readText, then builds a String from it.
template <uint32_t N>
Tyx::String fieldText (const char (&field)[N])
{
    char text[N];
    readText (field, text, N);
    return Tyx::String (text);
}

/// The list index a parameter holds, when it is a whole number within 0..count-1.
bool selectedIndex (Tyx::IParameter& parameter, int32_t count, int32_t& index)
{
    Tyx::int32 value = 0;
    // A value that cannot become an int32, or lies outside the list, leaves index as it was; with
    // count 3, the value 3 fails and 2 succeeds.
    if (!parameter.getValue ().toInt32 (value) || value < 0 || value >= count)
        return false;
    index = value;
    return true;
}

/// The first view named so at or below the view, depth first; borrowed.
Tyx::IView* findNamedView (Tyx::IView* view, const Tyx::String& name)
{
    if (!view)
        return nullptr;
    Tyx::Variant value;
    // Views without a name, or with a non-string name, are not matched but their children are
    // still searched.
    if (view->getAttribute (value, Tyx::kAttrName) && value.isString ())
    {
        Tyx::String text;
        value.toString (text);
        if (text == name)
            return view;
    }
    Tyx::IViewChildren& children = view->getChildren ();
    // Children are searched in order, each to its full depth, so an earlier child's match wins
    // over a later sibling.
    for (Tyx::int32 i = 0; i < children.count (); i++)
        if (Tyx::IView* found = findNamedView (children.getAt (i), name))
            return found;
    return nullptr;
}

} // namespace

//------------------------------------------------------------------------------------------------
// Construction
//------------------------------------------------------------------------------------------------

SetupComponent::SetupComponent (uint64_t deviceID, MixerComponent* mixer)
: DeviceComponent (deviceID, Tyx::String ("Setup")),
  mixer (mixer)
{
    // Each parameter's tag is what paramChanged switches on, and cacheParam keeps it reachable
    // through param(tag).
    Tyx::ParamContainer& list = getParameters ();
    cacheParam (list.addParam ("addPermission", kAddPermission));
    cacheParam (list.addParam ("clearPermList", kClearPermList));
    cacheParam (list.addParam ("lockout", kLockout));
    cacheParam (list.addString ("lockouttext", kLockoutText));
    cacheParam (list.addInteger (0, 1, "lockable", kLockable));
    cacheParam (list.addInteger (0, 1, "closeSetup", kCloseSetup));
    cacheParam (list.addParam ("applylock", kApplyLock));
    cacheParam (list.addMenu ("actionsmenu", kActionsMenu));
    cacheParam (list.addList ("samplerate", kSampleRate));
    cacheParam (list.addList ("clocksource", kClockSource));
    cacheParam (list.addString ("firmversion", kFirmwareVersion));
    if (Tyx::IParameter* mode = cacheParam (list.addList ("streamingmode", kStreamingMode)))
    {
        // fillList sets the maximum to 2, so it must run before the maximum is raised.
        fillList (*mode, {Tyx::String ("Fastest"), Tyx::String ("Normal"), Tyx::String ("Safe")});
        // Devices also report 8, 16 and 32, which select indexes past the three entries.
        mode->setMax (Tyx::Variant (Tyx::int64 (kHighestModeIndex)));
        // Persisted parameters are the only ones shouldSaveParam and shouldLoadParam accept.
        mode->setState (Tyx::IParameter::kPersisted, true);
    }
    cacheParam (list.addString ("streamingmodestr", kStreamingModeText));
    // Input and output offer the same two entries, but updateDigitalModes replaces both lists with
    // the device's own once it reports them.
    const std::vector<Tyx::String> digitalModes = {Tyx::String ("ADAT 8x8"), Tyx::String ("ADAT SMUX 4x4")};
    if (Tyx::IParameter* modeIn = cacheParam (list.addList ("adatmodein", kDigitalModeIn)))
        fillList (*modeIn, digitalModes);
    cacheParam (list.addString ("adatmodeinstr", kDigitalModeInText));
    if (Tyx::IParameter* modeOut = cacheParam (list.addList ("adatmodeout", kDigitalModeOut)))
        fillList (*modeOut, digitalModes);
    cacheParam (list.addString ("adatmodeoutstr", kDigitalModeOutText));
    if (Tyx::IParameter* buffer = cacheParam (list.addList ("asiobuffersize", kBufferSize)))
    {
        std::vector<Tyx::String> sizes;
        for (const char* size : kBufferSizes)
            sizes.emplace_back (size);
        // Six entries, so the maximum becomes 5.
        fillList (*buffer, sizes);
    }
    cacheParam (list.addString ("asiobuffersizestr", kBufferSizeText));

    // These fill the lists from the device before the page joins the bus, so it starts with the
    // device's current state.
    updateSampleRates ();
    updateClockSources ();
    updateStreamingMode ();
    // A mixer's page hears the bus through its mixer, before it; a page on its own hears the application's.
    if (DeviceBus* bus = mixer ? &mixer->getPageBus () : DeviceBus::getCurrent ())
        bus->add (this);

    // The meter parameters, the S/PDIF switches and the readouts are created after the page joins
    // the bus.
    if (Tyx::IParameter* decay = cacheParam (list.addList ("meterdecaymenu", kMeterDecay)))
    {
        fillList (*decay, {Tyx::String ("Slow"), Tyx::String ("Normal"), Tyx::String ("Fast")});
        // Index 1 is "Normal", used as both default and starting value; false leaves the change
        // unannounced.
        decay->setDefault (Tyx::Variant (Tyx::int64 (1)));
        decay->setValue (Tyx::Variant (Tyx::int64 (1)), false);
        decay->setState (Tyx::IParameter::kPersisted, true);
    }
    if (Tyx::IParameter* postFader = cacheParam (list.addParam ("MeterPostFader", kMeterPostFader)))
    {
        // Starts at 0 with no default set, unlike the decay and peak-hold settings, which default
        // to 1.
        postFader->setValue (Tyx::Variant (Tyx::int64 (0)), false);
        postFader->setState (Tyx::IParameter::kPersisted, true);
    }
    if (Tyx::IParameter* peakHold = cacheParam (list.addParam ("MeterPeakHold", kMeterPeakHold)))
    {
        peakHold->setDefault (Tyx::Variant (Tyx::int64 (1)));
        peakHold->setValue (Tyx::Variant (Tyx::int64 (1)), false);
        peakHold->setState (Tyx::IParameter::kPersisted, true);
    }
    // One loop body for both switches; the tag picks the parameter name.
    for (Tyx::int32 tag : {kMixToSpdifIn, kMixToSpdifOut})
        if (Tyx::IParameter* mix = cacheParam (list.addParam (tag == kMixToSpdifIn ? "MixToSPDIFin" : "MixToSPDIFout", tag)))
            mix->setState (Tyx::IParameter::kPersisted, true);
    Tyx::int32 tag = kFirstLoadReadout;
    for (const char* name : kLoadReadouts)
        cacheParam (list.addInteger (0, kLoadReadoutMax, name, tag++));

    // Passes the three meter parameters that were just made; the destructor's clear is given the
    // same three.
    Devices::MeterOptions::publish (param (kMeterDecay), param (kMeterPeakHold), param (kMeterPostFader));

    // Fills the version string quietly, so no change notice goes out while the page is being
    // built.
    updateFirmwareVersion ();
}

SetupComponent::~SetupComponent ()
{
    // A later page's options stay: only the slots that still hold this page's parameters are emptied.
    Devices::MeterOptions::clear (param (kMeterDecay), param (kMeterPeakHold), param (kMeterPostFader));
    // Leaves the same bus it joined, chosen by the same rule as the constructor: the mixer's page
    // bus when there is a mixer, the current bus otherwise.
    if (mixer)
        mixer->getPageBus ().remove (this);
    else if (DeviceBus* bus = DeviceBus::getCurrent ())
        bus->remove (this);
}

Tyx::Object* SetupComponent::clone () const
{
    // A fresh page for the same device and mixer: its values come from the constructor and the
    // device, not from this page's parameters.
    return new SetupComponent (deviceID, mixer);
}

//------------------------------------------------------------------------------------------------
// Helpers
//------------------------------------------------------------------------------------------------

Tyx::int64 SetupComponent::intValue (Tyx::int32 tag) const
{
    Tyx::IParameter* parameter = param (tag);
    // Truncates toward zero, so 2.9 gives 2; a missing parameter reads as 0.
    return parameter ? Tyx::int64 (parameter->getValue ().asDouble ()) : 0;
}

void SetupComponent::setQuietly (Tyx::int32 tag, const Tyx::Variant& value)
{
    // false keeps the change from being announced, so it does not come back through paramChanged
    // as a user action.
    if (Tyx::IParameter* parameter = param (tag))
        parameter->setValue (value, false);
}

// The record's own fields tell the device what is asked for, such as an id or a direction, so
// callers fill them in before reading.
int32_t SetupComponent::readRecord (void* record, int32_t size)
{
    return device->getProperty (record, size);
}

int32_t SetupComponent::writeRecord (const void* record, int32_t size)
{
    return device->setProperty (record, size);
}

bool SetupComponent::checkSetResult (int32_t status)
{
    // Only three refusals get a message; any other non-OK status fails silently.
    switch (status)
    {
    case kStatusSyncNotAllowed: Tyx::Alert::showError (Tyx::String (kSyncNotAllowedText)); break;
    case kStatusAsioDeviceInUse: Tyx::Alert::showError (Tyx::String (kAsioInUseText)); break;
    case kStatusSoundDeviceInUse: Tyx::Alert::showError (Tyx::String (kSoundInUseText)); break;
    default: break;
    }
    // Callers re-read the device on false so the list shows what the device kept.
    return status == kStatusOk;
}

// Device mode to list index: 2 gives 1, 4 gives 2, 8 gives 3, 16 and 32 both give 4, and 1 or any
// unknown mode gives 0.
Tyx::int32 SetupComponent::modeToIndex (int32_t mode)
{
    switch (mode)
    {
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    case 16:
    case 32: return 4;
    default: return 0;
    }
}

// List index to device mode: 0 gives 1, 1 gives 2, 3 gives 8, and every other index, 2 and 4 among
// them, gives 4.
int32_t SetupComponent::indexToMode (Tyx::int64 index)
{
    switch (index)
    {
    case 0: return 1;
    case 1: return 2;
    case 3: return 8;
    default: return 4;
    }
}

LockoutCodeRecord SetupComponent::makeLockRecord (bool lockable, const Tyx::String& code)
{
    LockoutCodeRecord record;
    // A page that is not lockable, or a code that is not exactly five characters long, returns the
    // record as default-constructed.
    if (!lockable || code.length () != 5)
        return record;
    int32_t digits[5];
    for (Tyx::int32 i = 0; i < 5; i++)
    {
        const Tyx::uchar c = code.at (i);
        // Only the ASCII digits: a sign, a blank or another script's digit would lock with a code nobody typed.
        if (c < '0' || c > '9')
            return record;
        // All five characters are checked before anything is stored, so one bad character leaves
        // the whole record default.
        digits[i] = int32_t (c - '0');
    }
    record.lock = 1;
    for (Tyx::int32 i = 0; i < 5; i++)
        record.digits[i] = digits[i] - 1;
    return record;
}

//------------------------------------------------------------------------------------------------
// Reading the device
//------------------------------------------------------------------------------------------------

void SetupComponent::updateSampleRates ()
{
    Tyx::IParameter* parameter = param (kSampleRate);
    SampleRateRecord current;
    SampleRateListRecord rates;
    // Both records must be read, or the list keeps whatever it held before.
    if (!parameter || readRecord (&current, sizeof (current)) != kStatusOk
        || readRecord (&rates, sizeof (rates)) != kStatusOk)
        return;
    const int32_t count = usableCount (rates.count, SampleRateListRecord::kCapacity);
    if (count == 0)
        return;
    std::vector<Tyx::String> entries;
    Tyx::int64 selection = 0;
    for (int32_t i = 0; i < count; i++)
    {
        entries.push_back (Media::Format::SampleRate::toString (double (rates.rates[i])));
        // Compares as float because the current rate is a float; when several entries match, the
        // last one wins, and with no match the selection stays 0.
        if (float (rates.rates[i]) == current.rate)
            selection = i;
    }
    fillList (*parameter, entries);
    // Unlike setQuietly, this announces the change. changeSampleRate then finds the chosen rate
    // already current and writes nothing.
    parameter->setValue (Tyx::Variant (selection), true);
}

void SetupComponent::updateClockSources ()
{
    Tyx::IParameter* parameter = param (kClockSource);
    ClockSourceRecord current;
    ClockSourceListRecord sources;
    if (!parameter || readRecord (&current, sizeof (current)) != kStatusOk
        || readRecord (&sources, sizeof (sources)) != kStatusOk)
        return;
    const int32_t count = usableCount (sources.count, ClockSourceListRecord::kCapacity);
    if (count == 0)
        return;
    // Both names are copied through readText before strcmp compares them.
    char currentName[sizeof (current.name)];
    readText (current.name, currentName, sizeof (currentName));
    std::vector<Tyx::String> entries;
    Tyx::int64 selection = 0;
    for (int32_t i = 0; i < count; i++)
    {
        char name[sizeof (sources.entries[i].name)];
        readText (sources.entries[i].name, name, sizeof (name));
        entries.emplace_back (name);
        // The clock source is matched by name, not by clockID; with no match the first entry is
        // selected.
        if (std::strcmp (name, currentName) == 0)
            selection = i;
    }
    fillList (*parameter, entries);
    parameter->setValue (Tyx::Variant (selection), true);
}

void SetupComponent::updateStreamingMode ()
{
    Tyx::IParameter* parameter = param (kStreamingMode);
    ValueRecord mode;
    // The id has to be set before the read, because it tells the device which value to return.
    mode.id = kRecordStreamingMode;
    if (!parameter || readRecord (&mode, sizeof (mode)) != kStatusOk)
        return;
    const Tyx::int64 index = modeToIndex (mode.value);
    // Announces only a real change; for example, a device mode of 8 gives index 3, and nothing
    // happens if the list already holds 3.
    if (intValue (kStreamingMode) != index)
        parameter->setValue (Tyx::Variant (index), true);
}

void SetupComponent::updateDigitalModes (int32_t direction)
{
    Tyx::IParameter* parameter = param (direction == kInput ? kDigitalModeIn : kDigitalModeOut);
    DigitalModeRecord current;
    // Each record names its direction before the read, so the device answers for input or output.
    current.direction = direction;
    DigitalModeListRecord modes;
    modes.direction = direction;
    if (!parameter || readRecord (&current, sizeof (current)) != kStatusOk
        || readRecord (&modes, sizeof (modes)) != kStatusOk)
        return;
    const int32_t count = usableCount (modes.count, DigitalModeListRecord::kCapacity);
    if (count == 0)
        return;
    std::vector<Tyx::String> entries;
    Tyx::int64 selection = 0;
    for (int32_t i = 0; i < count; i++)
    {
        entries.push_back (fieldText (modes.entries[i].name));
        // Entries are matched on modeID, and that same modeID is what changeDigitalMode writes
        // back.
        if (modes.entries[i].modeID == current.modeID)
            selection = i;
    }
    fillList (*parameter, entries);
    parameter->setValue (Tyx::Variant (selection), true);
}

void SetupComponent::updateFirmwareVersion ()
{
    uint32_t version = 0;
    // The status is not checked; if the read leaves version at 0 the page shows "0.00".
    [[maybe_unused]] const int32_t status = device->getFirmwareVersion (version, 1);
    char text[32];
    // The high bits are the major number and the low byte a two-digit minor: 259 (0x0103) gives
    // "1.03".
    std::snprintf (text, sizeof (text), "%d.%02d", int (version >> 8), int (version & 255));
    setQuietly (kFirmwareVersion, Tyx::Variant (Tyx::String (text), true));
}

void SetupComponent::onBusChange (int32_t flags)
{
    // Each test checks flag bits, and more than one can pass for a single call. Flags holding both
    // 0x10 and 0x8 re-read the digital modes twice.
    if (flags & 0x210)
    {
        updateStreamingMode ();
        updateDigitalModes (kOutput);
        updateDigitalModes (kInput);
    }
    if (flags & 0x120)
        updateClockSources ();
    if (flags & 0x8)
    {
        updateSampleRates ();
        updateDigitalModes (kOutput);
        updateDigitalModes (kInput);
    }
    if (flags & 0x1)
        updateFirmwareVersion ();
}

//------------------------------------------------------------------------------------------------
// Changes
//------------------------------------------------------------------------------------------------

Tyx::tresult SetupComponent::paramChanged (Tyx::IParameter* parameter)
{
    // Only a parameter tag listed here is handled on the page; any other tag goes to
    // DeviceComponent.
    if (!parameter)
        return Tyx::kResultFalse;
    switch (parameter->getTag ())
    {
    case kSampleRate: changeSampleRate (); break;
    case kClockSource: changeClockSource (); break;
    case kStreamingMode: changeStreamingMode (); break;
    case kDigitalModeIn: changeDigitalMode (kInput); break;
    case kDigitalModeOut: changeDigitalMode (kOutput); break;
    case kBufferSize: changeBufferSize (); break;
    case kMixToSpdifIn: sendMixToSpdif (kRecordMixToSpdifIn, *parameter); break;
    case kMixToSpdifOut: sendMixToSpdif (kRecordMixToSpdifOut, *parameter); break;
    case kLockout: runLockDialog (); break;
    case kLockable:
        // Clearing the lockable switch also clears any code typed so far, and setting it moves
        // focus to the code field.
        if (intValue (kLockable) < 1)
            setQuietly (kLockoutText, Tyx::Variant (Tyx::String (), true));
        else
            focusLockCode ();
        break;
    case kApplyLock: applyLock (); break;
    case kCloseSetup: closeSetup (); break;
    case kAddPermission:
    // Accepted and reported as handled, with nothing done here.
    case kClearPermList: break;
    default: return DeviceComponent::paramChanged (parameter);
    }
    return Tyx::kResultTrue;
}

Tyx::IView* SetupComponent::createView (const Tyx::CString& name, const Tyx::Variant& data, const Tyx::Rect& size)
{
    // The control's view holds the control; its first reference goes to the form that asked.
    if (name == "BACKGROUND")
        return (new Devices::BackgroundControl (size))->getView ();
    if (name == "GridHoverView")
        return (new Devices::GridHoverControl (size))->getView ();
    return DeviceComponent::createView (name, data, size);
}

void SetupComponent::changeSampleRate ()
{
    SampleRateListRecord rates;
    int32_t index = 0;
    // The list is read again from the device, so the index is taken against what the device offers
    // now rather than what the parameter last showed.
    if (readRecord (&rates, sizeof (rates)) != kStatusOk
        || !selectedIndex (*param (kSampleRate), usableCount (rates.count, SampleRateListRecord::kCapacity), index))
        return;
    SampleRateRecord current;
    if (readRecord (&current, sizeof (current)) != kStatusOk)
        return;
    const float wanted = float (rates.rates[index]);
    // When the list is reloaded it re-announces the current choice, and this check keeps that from
    // being written again.
    if (wanted == current.rate)
        return;
    current.rate = wanted;
    if (!checkSetResult (writeRecord (&current, sizeof (current))))
        updateSampleRates ();
}

void SetupComponent::changeClockSource ()
{
    ClockSourceListRecord sources;
    int32_t index = 0;
    if (readRecord (&sources, sizeof (sources)) != kStatusOk
        || !selectedIndex (*param (kClockSource), usableCount (sources.count, ClockSourceListRecord::kCapacity), index))
        return;
    ClockSourceRecord current;
    if (readRecord (&current, sizeof (current)) != kStatusOk)
        return;
    // The entry's index was checked against the usable count, so it lies inside the list's
    // capacity.
    const ClockSourceEntry& entry = sources.entries[index];
    char wanted[sizeof (entry.name)];
    char currentName[sizeof (current.name)];
    readText (entry.name, wanted, sizeof (wanted));
    readText (current.name, currentName, sizeof (currentName));
    if (std::strcmp (wanted, currentName) == 0)
        return;
    current.clockID = entry.clockID;
    // Both the id and the name go into the current record, and the write sends them together.
    writeText (current.name, wanted);
    if (!checkSetResult (writeRecord (&current, sizeof (current))))
        updateClockSources ();
}

void SetupComponent::changeStreamingMode ()
{
    ValueRecord mode;
    mode.id = kRecordStreamingMode;
    if (readRecord (&mode, sizeof (mode)) != kStatusOk)
        return;
    // For example, index 3 gives mode 8, which is written only if the device is not already at 8.
    const int32_t wanted = indexToMode (intValue (kStreamingMode));
    if (wanted == mode.value)
        return;
    mode.value = wanted;
    if (!checkSetResult (writeRecord (&mode, sizeof (mode))))
        updateStreamingMode ();
}

void SetupComponent::changeDigitalMode (int32_t direction)
{
    // Chosen by the same rule as updateDigitalModes, so input and output each read and write their
    // own list.
    Tyx::IParameter* parameter = param (direction == kInput ? kDigitalModeIn : kDigitalModeOut);
    DigitalModeListRecord modes;
    modes.direction = direction;
    int32_t index = 0;
    if (readRecord (&modes, sizeof (modes)) != kStatusOk
        || !selectedIndex (*parameter, usableCount (modes.count, DigitalModeListRecord::kCapacity), index))
        return;
    DigitalModeRecord current;
    current.direction = direction;
    if (readRecord (&current, sizeof (current)) != kStatusOk)
        return;
    if (modes.entries[index].modeID == current.modeID)
        return;
    current.modeID = modes.entries[index].modeID;
    if (!checkSetResult (writeRecord (&current, sizeof (current))))
        updateDigitalModes (direction);
}

void SetupComponent::changeBufferSize ()
{
    int32_t index = 0;
    if (!selectedIndex (*param (kBufferSize), int32_t (std::size (kBufferSizes)), index))
        return;
    ValueRecord size;
    size.id = kRecordBufferSize;
    if (readRecord (&size, sizeof (size)) != kStatusOk)
        return;
    // Turns the chosen entry's text into its number: index 2 gives 256.
    const int32_t wanted = int32_t (std::atoi (kBufferSizes[index]));
    if (wanted == size.value)
        return;
    size.value = wanted;
    // The list is never read from the device, so there is nothing to re-read after a refusal.
    checkSetResult (writeRecord (&size, sizeof (size)));
}

void SetupComponent::sendMixToSpdif (int32_t record, Tyx::IParameter& parameter)
{
    ValueRecord mix;
    mix.id = record;
    // Any positive value counts as on, so 0.5 sends 1 and 0 or a negative value sends 0.
    mix.value = parameter.getValue ().asDouble () > 0 ? 1 : 0;
    // Nothing is read back for this switch: a refusal the user can act on is shown, the rest changes nothing.
    (void) checkSetResult (writeRecord (&mix, sizeof (mix)));
}

//------------------------------------------------------------------------------------------------
// The lock
//------------------------------------------------------------------------------------------------

void SetupComponent::runLockDialog ()
{
    // Guards against a second dialog while one is already running.
    if (lockDialog)
        return;
    // Each time the dialog opens, the lockable switch and the code start cleared.
    setQuietly (kLockable, Tyx::Variant (Tyx::int64 (0)));
    setQuietly (kLockoutText, Tyx::Variant (Tyx::String (), true));
    Tyx::ITheme* theme = getTheme ();
    if (!theme)
        return;
    // adopt takes the view's first reference; while the dialog is open, lockDialog is what lets
    // focusLockCode find the code field.
    lockDialog = Tyx::adopt (theme->createView ("LockoutWindow", static_cast<Tyx::IController*> (this), 0));
    if (!lockDialog)
        return;
    // Held on the stack too: the dialog may end this page's hold on the view while it runs.
    Tyx::AutoPtr<Tyx::IView> dialog = lockDialog;
    // Does not return until the dialog closes.
    Tyx::DialogBox ().runWithView (dialog, kLockDialogStyle, kLockDialogFlags, 0);
    lockDialog = nullptr;
    // The code is a secret: it does not outlive the dialog.
    setQuietly (kLockoutText, Tyx::Variant (Tyx::String (), true));
}

void SetupComponent::focusLockCode ()
{
    // Outside the dialog lockDialog is null, so findNamedView finds nothing and focus does not
    // move.
    if (Tyx::IView* field = findNamedView (lockDialog, Tyx::String ("lockouttext")))
        field->takeFocus ();
}

void SetupComponent::applyLock ()
{
    Tyx::String code;
    if (Tyx::IParameter* text = param (kLockoutText))
        text->toString (code);
    // A switch that is off or a bad code still writes a record, the default one from
    // makeLockRecord.
    LockoutCodeRecord record = makeLockRecord (intValue (kLockable) > 0, code);
    (void) checkSetResult (writeRecord (&record, sizeof (record)));
}

//------------------------------------------------------------------------------------------------
// Mixer, menu and commands
//------------------------------------------------------------------------------------------------

void SetupComponent::closeSetup ()
{
    // Putting the trigger back to 0 lets the next press count as a change again.
    setQuietly (kCloseSetup, Tyx::Variant (Tyx::int64 (0)));
    if (mixer)
        if (Tyx::IParameter* showTab = mixer->findParameter ("showTab"))
            showTab->setValue (Tyx::Variant (Tyx::int64 (0)), true);
}

void SetupComponent::notify (Tyx::ISubject* subject, Tyx::IMessage& message)
{
    if (message.getID () == "extendMenu")
    {
        Tyx::UnknownPtr<Tyx::IParameter> source (subject);
        // Only menu extensions asked for by this page's own actions menu are answered here; every
        // other message goes to DeviceComponent.
        if (source && source.get () == param (kActionsMenu))
        {
            Tyx::UnknownPtr<Tyx::IMenu> menu (message.getArg (0).getObject ());
            if (menu)
                menu->addCommandItem (Tyx::String ("Force firmware update"), Tyx::CString ("actionsmenu"),
                                      Tyx::CString ("Check Firmware"));
            return;
        }
    }
    DeviceComponent::notify (subject, message);
}

bool SetupComponent::checkFirmware (const Tyx::CommandMsg& message)
{
    // A check-only request gets true, so the item stays enabled; commands other than this one are
    // not acted on.
    if (message.isCheckOnly () || message.name != "Check Firmware")
        return true;
    if (mixer)
    {
        bool notConnected = false;
        // The result and the notConnected flag are not used; a page without a mixer does nothing.
        [[maybe_unused]] const bool started = mixer->upgradeFirmware (notConnected);
    }
    return true;
}

bool SetupComponent::checkCommandCategory (const Tyx::CString& category)
{
    return category == "setupactionsmenu" || DeviceComponent::checkCommandCategory (category);
}

bool SetupComponent::interpretCommand (const Tyx::CommandMsg& message)
{
    // The page's table is tried first, and DeviceComponent gets the command only when no row
    // handles it.
    return dispatchCommand (message) || DeviceComponent::interpretCommand (message);
}

//------------------------------------------------------------------------------------------------
// Settings
//------------------------------------------------------------------------------------------------

bool SetupComponent::shouldSaveParam (Tyx::IParameter* parameter)
{
    // Only parameters marked persisted in the constructor are saved: the streaming mode, meter
    // decay, post-fader, peak hold and both S/PDIF switches.
    return parameter && parameter->getState (Tyx::IParameter::kPersisted);
}

bool SetupComponent::shouldLoadParam (Tyx::IParameter* parameter)
{
    // A settings file names only the persisted settings: it never opens the lock dialog or sends a code.
    return parameter && parameter->getState (Tyx::IParameter::kPersisted);
}

void SetupComponent::saveParams (Tyx::XmlNode& node)
{
    // All saved settings go under one child node of the kind loadParams looks for.
    if (Tyx::XmlNode* prefs = node.addChildNode (MixerDocuments::kSetupPrefs))
        writePrefs (*prefs);
}

void SetupComponent::writePrefs (Tyx::XmlNode& prefs)
{
    // Strings are written as text.
    ParamDocument::writeParams (prefs, *this, [this] (Tyx::IParameter& parameter) { return shouldSaveParam (&parameter); },
                                {.textForStrings = true});
}

void SetupComponent::loadParams (const Tyx::XmlNode& node)
{
    // Each child node of the setup-prefs kind found under the node is read in turn.
    MixerDocuments::forEachChild (node, MixerDocuments::kSetupPrefs, [this] (const Tyx::XmlNode& prefs) { readPrefs (prefs); });
}

void SetupComponent::readPrefs (const Tyx::XmlNode& prefs)
{
    const auto find = [this] (const Tyx::CString& name) -> Tyx::IParameter* {
        Tyx::IParameter* parameter = findParameter (name);
        // A name that is unknown or not persisted gives null, so its entry is ignored.
        return parameter && shouldLoadParam (parameter) ? parameter : nullptr;
    };
    // Every setting here is a whole number in a small range: "nan" or "inf" is no value for it.
    ParamDocument::readParams (prefs, find, {.finiteOnly = true});
}

} // namespace Veltaron
