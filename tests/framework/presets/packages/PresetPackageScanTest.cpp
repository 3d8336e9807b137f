// The scan of a folder of preset packages, counted system call by system call: each package's file is looked at
// once by the scan and once when it is opened, nobody asks whether it is writable, and the local time is not set
// up again for each package.

#include "core/packages/PackageInfo.h"
#include "presets/datastore/DataStore.h"
#include "presets/datastore/PresetDescriptor.h"
#include "presets/model/PresetHandler.h"
#include "presets/model/PresetMetaAttributes.h"
#include "presets/packages/PresetFile.h"
#include "presets/packages/PresetFileType.h"
#include "presets/registry/PresetFileRegistry.h"
#include "presets/store/PresetStore.h"
#include "presets/store/PresetStoreSynchronizer.h"
#include "framework/presets/PresetFileFolder.h"
#include "framework/presets/PresetStoreFixture.h"
#include "support/SystemCallCounter.h"
#include "support/TextStorable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace Tyx::Testing {
namespace {

/// Preset packages in one folder, opened as the package handler opens them.
class PackageFolderHandler : public PresetHandler
{
public:
    explicit PackageFolderHandler (const Url& location) : location (location) {}

    const FileType& getFileType () override { return getPresetFileType (); }
    bool getReadLocation (IUrl& url, IAttributeList*, int32 index) override
    {
        if (index != 0)
            return false;
        url.assign (location);
        return true;
    }
    IPreset* openPreset (const IUrl& url) override { return new PresetFile (url, nullptr); }

    Url location;
};

class PresetPackageScanTest : public PresetStoreFixture
{
protected:
    AutoPtr<PresetFileRegistry> registry;

    void SetUp () override
    {
        PresetStoreFixture::SetUp ();
        registerPresetFileAttributes ();
        std::filesystem::create_directories (root + "/work/tree/Presets");
        registry = makeAuto<PresetFileRegistry> ();
        registry->addHandler (new PackageFolderHandler (fileUrl ("Presets", IUrl::kFolder)), false);
    }

    void TearDown () override
    {
        if (registry)
            registry->terminate ();
        registry = nullptr;
        PresetStoreFixture::TearDown ();
    }

    /// Packages "Preset <first>" to "Preset <first + count - 1>", written by the preset file itself.
    void writePackages (int first, int count)
    {
        for (int i = first; i < first + count; i++)
        {
            const std::string name = "Preset " + std::to_string (i);
            auto meta = makeAuto<PackageInfo> ();
            meta->setAttribute (PresetMetaAttributes::kTitle, Variant (String (name.c_str ()), true), 0);
            meta->setAttribute (PresetMetaAttributes::kVendor, Variant (String ("Veltaron"), true), 0);
            meta->setAttribute (PresetMetaAttributes::kClassName, Variant (String ("Channel Strip"), true), 0);
            meta->setAttribute (PresetMetaAttributes::kCategory, Variant (String ("Mixer"), true), 0);
            auto file = makeAuto<PresetFile> (fileUrl ("Presets/" + name + ".preset"), meta);
            auto data = makeAuto<TextStorable> ("state of " + name);
            ASSERT_TRUE (file->store (data->asUnknown ())) << name;
        }
    }

    /// A scan of the folder into a new store of its own, in a traced child; the child answers 0 when the store
    /// then holds one record per package.
    SystemCalls tracedScan (const std::string& storeName, int packages)
    {
        return countSystemCalls ([&] {
            Url file;
            file.fromPOSIXPath ((root + "/work/" + storeName).c_str (), IUrl::kFile);
            auto store = makeAuto<DataStore> (file);
            PresetStore::registerClasses (*store);
            PresetStore presets (*store);
            PresetStoreSynchronizer (presets, *registry).run (nullptr, false);
            int records = 0;
            AutoPtr<DataStore::QueryIterator> found = adopt (presets.queryUrlPrefix (fileUrl ("Presets", IUrl::kFolder)));
            while (found && !found->done ())
                if (found->next ())
                    records++;
            return records == packages ? 0 : 1;
        });
    }
};

TEST_F (PresetPackageScanTest, ReadsEachPackageWithOneLookAtItsFileAndNoLocalTimeSetUp)
{
    // The difference between a scan of n and one of 2n packages is the work per package alone: the store's file,
    // its transactions and the folder listing cost the same in both. TYX_SCAN_PACKAGES sets n for a measurement.
    const char* asked = std::getenv ("TYX_SCAN_PACKAGES");
    const int n = asked && std::atoi (asked) > 0 ? std::atoi (asked) : 40;
    writePackages (0, n);
    const SystemCalls fewer = tracedScan ("fewer.db", n);
    writePackages (n, n);
    const SystemCalls more = tracedScan ("more.db", 2 * n);
    ASSERT_EQ (fewer.exitCode, 0) << "the scan did not record every package";
    ASSERT_EQ (more.exitCode, 0) << "the scan did not record every package";
    if (!fewer.traced || !more.traced)
        GTEST_SKIP () << "this process cannot trace its child";

    const auto perPackage = [n] (long inMore, long inFewer) { return static_cast<double> (inMore - inFewer) / n; };
    const double status = perPackage (more.fileStatus, fewer.fileStatus);
    const double zone = perPackage (more.zoneStatus, fewer.zoneStatus);
    const double access = perPackage (more.accessChecks, fewer.accessChecks);
    std::string line = "per package:";
    for (const auto& [number, count] : more.byNumber)
        if (const double each = perPackage (count, fewer.count (number)); each != 0)
        {
            char figure[64];
            std::snprintf (figure, sizeof (figure), " %s %.2f", SystemCallCounting::nameOf (number).c_str (), each);
            line += figure;
        }
    std::printf ("%s; file status %.2f (time zone %.2f), access checks %.2f\n", line.c_str (), status, zone, access);

    EXPECT_LE (status, 2.0) << "the scan's and the package's own look at the file, no more";
    EXPECT_EQ (zone, 0.0) << "the local time is set up once, not per package";
    EXPECT_EQ (access, 0.0) << "a scan does not ask whether a package is writable";
}

} // namespace
} // namespace Tyx::Testing
