/*
 * Joins the preset file registry to the preset store. During static initialisation it registers
 * the "Presets" commands and installs hooks, so the registry's open and location-change calls
 * reach the singleton manager, which is made on the first such call. openPreset opens a file
 * through a handler, then matches the file to a store record or records it, and then narrows a
 * collection to one member by url parameters. scanPresets runs a store synchronizer under an
 * optional progress dialog and then signals kPresetsRefreshed. onScanPlugIns instead broadcasts a
 * plug-in rescan that carries its dialog.
 */
#include "presets/manager/PresetManager.h"

#include "app/progress/ProgressDialog.h"
#include "core/attributes/Attributes.h"
#include "core/containers/ObjectList.h"
#include "core/objects/Message.h"
#include "core/url/Url.h"
#include "presets/datastore/PresetDescriptor.h"
#include "presets/model/IPreset.h"
#include "presets/model/ProgressHelpers.h"
#include "presets/registry/PresetFileRegistry.h"
#include "presets/store/PresetStoreSynchronizer.h"
#include "tyx/base/Saturating.h"
#include "tyx/system/IProgressNotify.h"
#include "tyx/translation/TranslatedString.h"
#include "tyx/xml/IStringDictionary.h"

#include <limits>

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (PresetManager, Component);

// Each row holds a category, a command name, a handler and a zero; the trailing all-null row marks
// the end of the table.
const PresetManager::Row PresetManager::commandTable[] = {
    {"Presets", "Scan Presets", &PresetManager::onScanPresets, 0},
    {"Presets", "Scan Plug-Ins", &PresetManager::onScanPlugIns, 0},
    {nullptr, nullptr, nullptr, 0}};

namespace {

// The two titles are translated inside the "Presets" scope, which the end marker closes.
const TranslationScope presetManagerScope ("Presets");
const TranslatedString kScanningPresets ("Scanning Presets...");
const TranslatedString kScanningPlugIns ("Scanning Plug-Ins...");
const TranslationScopeEnd presetManagerScopeEnd;

// Registers the command table during static initialisation of this file.
const bool presetCommandsRegistered = PresetManager::registerCommands ();

/// The registry reaches the manager through these: the manager is made on the first file opened or the first
/// locations change.
IPreset* openThroughManager (IPresetFileHandler& handler, const IUrl& url)
{
    return PresetManager::instance ().openPreset (handler, url);
}

void rescanThroughManager ()
{
    PresetManager::instance ().rescanChangedLocations ();
}

// Installed once during static initialisation. Because instance () is called only inside the
// hooks, the manager is not made until the registry first needs it.
const bool managerHooksInstalled = [] {
    PresetFileRegistry::ManagerHooks hooks;
    hooks.openPreset = &openThroughManager;
    hooks.rescanChangedLocations = &rescanThroughManager;
    PresetFileRegistry::setManagerHooks (hooks);
    return true;
}();

} // namespace

PresetManager::PresetManager ()
: PresetManager (*DataStore::instance (), PresetFileRegistry::instance ())
{
}

PresetManager::PresetManager (DataStore& dataStore, PresetFileRegistry& registry)
: Component (String ("PresetManager")),
  presetStore (dataStore),
  registry (registry)
{
}

PresetManager::~PresetManager () = default;

IPreset* PresetManager::openPreset (IPresetFileHandler& handler, const IUrl& url)
{
    // adopt takes the handler's new reference, so the preset is released on every early return.
    AutoPtr<IPreset> preset = adopt (handler.openPreset (url));
    if (!preset)
        return nullptr;

    // A store that cannot be read (another program holds it) may hold the record: the preset opens as it is, and
    // nothing is added that would wait for the lock again and be a copy of that record.
    AutoPtr<PresetDescriptor> descriptor;
    // When find succeeds, a null descriptor means the store has no record. Only then, and only for
    // a file under a read location, is the preset added.
    if (presetStore.find (url, descriptor))
    {
        if (descriptor)
            descriptor->attach (*preset);
        else if (isInPresetLocation (url))
            presetStore.add (url, *preset);
    }

    // A plain preset is returned as it is; only a collection is narrowed to a member.
    UnknownPtr<IPresetCollection> collection (preset.get ());
    if (!collection)
        return preset.detach ();
    const int32 index = getPresetIndex (url);
    // A usable "preset" index wins over all other parameters. For an index outside the collection,
    // such as 5 of 3 members, getPreset answers null, and the collection itself is released.
    if (index >= 0)
        return collection->getPreset (index);
    const IStringDictionary& parameters = url.getParameters ();
    // Without parameters the whole collection is returned. Otherwise every parameter, including a
    // "preset" that gave no index, goes into an attribute list as a UTF-8 key with a string value
    // for findPreset.
    if (parameters.count () > 0)
    {
        auto attributes = makeAuto<Attributes> ();
        for (int32 i = 0; i < parameters.count (); i++)
            attributes->setAttribute (MutableCString (parameters.keyAt (i), Encoding::kUTF8), Variant (parameters.valueAt (i), true), 0);
        return collection->findPreset (attributes);
    }
    return preset.detach ();
}

bool PresetManager::isInPresetLocation (const IUrl& url) const
{
    // The list owns the location urls that the registry collects, so they are freed on return.
    ObjectList locations;
    locations.setOwnsObjects (true);
    registry.collectReadLocations (locations);
    for (int32 i = 0, count = locations.count (); i < count; i++)
        if (static_cast<Url*> (locations.at (i))->isParentOf (url))
            return true;
    return false;
}

int32 PresetManager::getPresetIndex (const IUrl& url)
{
    // For "?preset=-12" the loop skips the sign, reads 12 and answers -12. A lone "-" is not taken
    // as a sign because the length is 1, so it fails the digit test and gives -1.
    const String text = url.getParameters ().lookup (String ("preset"));
    if (text.isEmpty ())
        return -1;
    // Digits only, with an optional sign: "2x" or " 2" is no index. Read with saturation, so a number past the
    // 32-bit range is an index no collection has, never a wrapped one.
    int64 value = 0;
    bool negative = false;
    for (int32 i = 0; i < text.length (); i++)
    {
        const uchar unit = text.at (i);
        if (i == 0 && (unit == '-' || unit == '+') && text.length () > 1)
        {
            negative = unit == '-';
            continue;
        }
        if (unit < '0' || unit > '9')
            return -1;
        // Once the value passes the int32 maximum it stops growing, so any number of digits stays
        // within int64. saturateToInt32 then clamps it, so "99999999999" gives 2147483647.
        if (value <= std::numeric_limits<int32>::max ())
            value = value * 10 + (unit - '0');
    }
    return saturateToInt32 (negative ? -value : value);
}

AutoPtr<IProgressNotify> PresetManager::beginProgressDialog (const String& title)
{
    // newProgressDialog may give null; the null is passed on, and finishProgress ignores it.
    AutoPtr<IProgressNotify> dialog = newProgressDialog (title);
    if (dialog)
        dialog->beginProgress ();
    return dialog;
}

void PresetManager::scanPresets (bool changedOnly)
{
    AutoPtr<IProgressNotify> progress = beginProgressDialog (kScanningPresets);
    {
        // The synchronizer is destroyed before the refresh is signalled and before the dialog
        // ends.
        PresetStoreSynchronizer synchronizer (presetStore, registry);
        synchronizer.run (progress, changedOnly);
    }
    Message refreshed {CString (kPresetsRefreshed)};
    signalSource.signal (refreshed);
    finishProgress (progress);
}

bool PresetManager::onScanPresets (const CommandMsg& message)
{
    // A check-only message just reports the command as available; the answer is true either way.
    if (!message.isCheckOnly ())
        scanPresets (false);
    return true;
}

bool PresetManager::onScanPlugIns (const CommandMsg& message)
{
    if (message.isCheckOnly ())
        return true;
    AutoPtr<IProgressNotify> progress = beginProgressDialog (kScanningPlugIns);
    // The rescan goes out on the plug-in channel and carries the dialog, which may be null, as its
    // argument. The dialog is ended only after signal returns.
    SignalSource plugIns (Signals::kPlugIns);
    Message rescan (Signals::kRescanPlugIns, Variant (static_cast<IUnknown*> (progress.get ()), true));
    plugIns.signal (rescan);
    finishProgress (progress);
    return true;
}

bool PresetManager::checkCommandCategory (const CString& category)
{
    // Claiming "Presets" lets the categories of the command table reach this component.
    return category == "Presets" || Component::checkCommandCategory (category);
}

bool PresetManager::interpretCommand (const CommandMsg& message)
{
    // The table is tried first; only commands it does not dispatch fall through to Component.
    return dispatchCommand (message) || Component::interpretCommand (message);
}

} // namespace Tyx
