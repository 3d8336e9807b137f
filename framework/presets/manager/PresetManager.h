#pragma once

#include "app/commands/CommandDispatcher.h"
#include "app/components/Component.h"
#include "app/components/RuntimeEnvironment.h"
#include "core/messages/SignalSource.h"
#include "presets/store/PresetStore.h"

namespace Tyx {

class IPreset;
class IPresetFileHandler;
class IProgressNotify;
class PresetFileRegistry;

/// The process-wide component "PresetManager": opens preset files together with the preset store (a file of a
/// preset folder becomes known to the store, a known one takes its meta information from there), picks a member
/// of a preset collection by url parameters, and scans the preset folders on request with a progress dialog.
/// Made on first use (the registry opening a file, a handler's "LocationsChanged"), a child of the root; until
/// then the "Presets" commands find no handler. GUI thread only: a scan is complete when it returns.
class PresetManager : public Component,
                      public ComponentSingleton<PresetManager>,
                      public CommandDispatcher<PresetManager>
{
    TYX_DECLARE_CLASS (PresetManager, Component)

public:
    static constexpr const char* kChannel = "Tyx.PresetManager";        ///< where "PresetsRefreshed" goes
    static constexpr const char* kPresetsRefreshed = "PresetsRefreshed";

    /// Over the process-wide data store and preset file registry.
    PresetManager ();
    /// Over another data store and registry (both borrowed): what tests drive.
    PresetManager (DataStore& dataStore, PresetFileRegistry& registry);
    ~PresetManager () override;

    /// Opens the url with the handler; a known file takes its record, a file of a preset folder is recorded.
    /// A collection answers its member by the url's "preset" index or its other parameters. A new reference or
    /// null.
    IPreset* openPreset (IPresetFileHandler& handler, const IUrl& url);
    /// The url lies below a read location of some handler of the registry.
    bool isInPresetLocation (const IUrl& url) const;
    /// The url's parameter "preset" as a decimal number (saturated at the 32-bit range); -1 when missing or not
    /// a number.
    static int32 getPresetIndex (const IUrl& url);

    /// Synchronises the preset folders with the store under a progress dialog (when one can be made), then
    /// signals "PresetsRefreshed"; changedOnly limits it to folders that came or went.
    void scanPresets (bool changedOnly);
    void rescanChangedLocations () { scanPresets (true); }

    PresetStore& getPresetStore () { return presetStore; }

    // Commands: "Presets" / "Scan Presets" and "Scan Plug-Ins".
    static const Row commandTable[];
    bool onScanPresets (const CommandMsg& message);
    bool onScanPlugIns (const CommandMsg& message);

    // Component
    bool checkCommandCategory (const CString& category) override;   ///< "Presets", else the component's answer
    bool interpretCommand (const CommandMsg& message) override;     ///< the table, else the component's answer

    /// A progress dialog of the GUI module titled with the text and begun; null when none can be made.
    static AutoPtr<IProgressNotify> beginProgressDialog (const String& title);

private:
    PresetStore presetStore;
    PresetFileRegistry& registry;
    SignalSource signalSource {CString (kChannel)};
};

} // namespace Tyx
