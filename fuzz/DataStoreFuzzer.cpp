// Feeds data store files (the object store's SQLite database) to the data store as start-up and the preset
// browser read them: the preset classes registered, the categories collected, every descriptor and location
// loaded with its members, a descriptor's meta information read back as a preset reads it, the records found
// again by url and by folder, one record dropped, the locations compared with the handlers' and the queues
// written. A store opens or is refused; nothing crashes, leaks or costs more than its size. The mutation changes
// one row and writes the database again (see SqliteMutation.h), so the rows reach the object store's reader.

#include "PresetFuzzSupport.h"
#include "SqliteMutation.h"
#include "core/containers/Iterator.h"
#include "core/url/Url.h"
#include "presets/datastore/DataStore.h"
#include "presets/datastore/PresetDescriptor.h"
#include "presets/datastore/PresetLocation.h"
#include "presets/packages/PresetFile.h"
#include "presets/packages/PresetPackageHandler.h"
#include "presets/registry/PresetFileRegistry.h"
#include "presets/store/PresetStore.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    Tyx::Fuzzing::homeInScratch ();
    (void) Tyx::Fuzzing::presetRegistry ();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator (uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    return Tyx::Fuzzing::mutateSqlite (data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace Tyx;
    // What the previous input left beside its file (a journal rolled into this one, the unclean-stop marker that
    // forces the integrity check, damaged copies kept aside until the store refuses to keep more) would make this
    // input's run depend on the ones before it: each input starts in an empty folder.
    std::error_code ignored;
    std::filesystem::remove_all (Fuzzing::scratchFolder () + "/store", ignored);
    const std::string path = Fuzzing::writeScratchFile ("store/presets.db", data, size);
    Url location;
    if (path.empty () || !location.fromPOSIXPath (path.c_str (), IUrl::kFile))
        return 0;

    auto dataStore = makeAuto<DataStore> (location);
    PresetStore::registerClasses (*dataStore);
    PresetStore store (*dataStore);
    store.loadCategories ();

    std::vector<Url> urls;
    {
        AutoPtr<DataStore::QueryIterator> descriptors = adopt (dataStore->query (PresetDescriptor::metaClass, nullptr));
        while (descriptors && !descriptors->done () && urls.size () < 64)
            if (auto* descriptor = static_cast<PresetDescriptor*> (descriptors->next ()))
            {
                urls.push_back (descriptor->getUrl ());
                auto preset = makeAuto<PresetFile> (descriptor->getUrl (), nullptr);
                (void) preset->readDescriptor (*descriptor);
            }
    }
    {
        AutoPtr<DataStore::QueryIterator> locations = adopt (dataStore->query (PresetLocation::metaClass, nullptr));
        for (int i = 0; locations && !locations->done () && i < 64; i++)
            (void) locations->next ();
    }
    for (const Url& url : urls)
        AutoPtr<PresetDescriptor> found = adopt (store.find (url));
    if (!urls.empty ())
    {
        Url folder (urls.front ());
        folder.ascend ();
        AutoPtr<DataStore::QueryIterator> below = adopt (store.queryUrlPrefix (folder));
        while (below && !below->done ())
            (void) below->next ();
        store.remove (urls.back ());
    }
    AutoPtr<HoldingIterator> compared = adopt (store.updateLocations (Tyx::Fuzzing::presetRegistry ()));
    // A damaged input may well leave the store refusing the writes; the data store says so, and what is tried
    // here is that nothing crashes on the way.
    (void) dataStore->flush (true);
    return 0;
}
