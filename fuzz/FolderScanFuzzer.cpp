// Builds a preset folder from the input (ScanInput.h: folders, files, links, removals and new modification times
// between scans) and scans it as "Scan Presets" does: the preset package handler's location synchronised with a
// fresh data store, once for each scan step, every preset package on the way opened and its meta information read,
// then the records queried. A scan records what it can read and passes over the rest; nothing crashes, leaks,
// follows a link out of the tree or loops.

#include "PresetFuzzSupport.h"
#include "ScanInput.h"
#include "core/url/Url.h"
#include "presets/attributes/FileAttributeStore.h"
#include "presets/datastore/DataStore.h"
#include "presets/datastore/PresetDescriptor.h"
#include "presets/packages/PresetFileAttributeHandler.h"
#include "presets/packages/PresetPackageHandler.h"
#include "presets/registry/PresetFileRegistry.h"
#include "presets/store/PresetStore.h"
#include "presets/store/PresetStoreSynchronizer.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    Tyx::Fuzzing::homeInScratch ();
    Tyx::FileAttributeStore::instance ()->registerHandler (new Tyx::PresetFileAttributeHandler);
    (void) Tyx::Fuzzing::presetRegistry ();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace Tyx;
    namespace Scan = Fuzzing::ScanInput;
    std::error_code ignored;
    std::filesystem::remove_all (Tyx::Fuzzing::presetsFolder (), ignored);
    std::filesystem::create_directories (Tyx::Fuzzing::presetsFolder (), ignored);
    std::filesystem::remove_all (Fuzzing::scratchFolder () + "/store", ignored);
    std::filesystem::create_directories (Fuzzing::scratchFolder () + "/store", ignored);
    Url location;
    location.fromPOSIXPath ((Fuzzing::scratchFolder () + "/store/presets.db").c_str (), IUrl::kFile);
    auto dataStore = makeAuto<DataStore> (location);
    PresetStore::registerClasses (*dataStore);

    auto scan = [&] {
        PresetStore store (*dataStore);
        PresetStoreSynchronizer (store, Tyx::Fuzzing::presetRegistry ()).run (nullptr, false);
    };
    Scan::Reader input (data, size);
    int scans = 0;
    while (!input.atEnd () && scans < Scan::kMaxScans)
    {
        const auto kind = Scan::Kind (*input.byte () % Scan::kKinds);
        if (kind == Scan::kScan)
        {
            scan ();
            scans++;
            continue;
        }
        const auto name = input.name ();
        std::optional<std::string> operand = std::string ();
        if (kind == Scan::kFile)
            operand = input.bytes ();
        else if (kind == Scan::kLink)
            operand = input.name ();
        else if (kind == Scan::kTouch)
            if (const auto step = input.byte ())
                operand = std::string (1, char (*step));
        if (!name || !operand)
            break;
        Scan::apply (kind, Tyx::Fuzzing::presetsFolder (), *name, *operand);
    }
    scan ();

    AutoPtr<DataStore::QueryIterator> records = adopt (dataStore->query (PresetDescriptor::metaClass, nullptr));
    while (records && !records->done ())
        (void) records->next ();
    return 0;
}
