// Writes the seeds of the presets' and the browser's fuzz targets with the system's own writers, so that each
// seed is a file the program itself makes today: preset packages, a data store after a scan of them, both file
// attribute databases holding their meta information, the folder scan's steps over the same packages, and the
// settings of a browser with three tabs. Run by the build (see CMakeLists.txt) into build/asan/fuzz-seeds/.
//   FuzzSeeds <folder>       one sub folder per target, made when missing; answers 0 when every seed was written

#include "FuzzSupport.h"
#include "ScanInput.h"
#include "browser/browser/Browser.h"
#include "browser/nodes/FolderNode.h"
#include "core/attributes/Attributes.h"
#include "core/packages/PackageInfo.h"
#include "core/settings/Settings.h"
#include "core/settings/XmlSettings.h"
#include "core/url/Url.h"
#include "presets/attributes/FileAttributeStore.h"
#include "presets/attributes/FileAttributes.h"
#include "presets/attributes/SqlFileAttributeDatabase.h"
#include "presets/attributes/XmlFileAttributeDatabase.h"
#include "presets/datastore/DataStore.h"
#include "presets/packages/PresetFile.h"
#include "presets/packages/PresetFileAttributeHandler.h"
#include "presets/model/PresetMetaAttributes.h"
#include "presets/packages/PresetPackageHandler.h"
#include "presets/registry/PresetFileRegistry.h"
#include "presets/store/PresetStore.h"
#include "presets/store/PresetStoreSynchronizer.h"
#include "tyx/streams/IStream.h"     // before TextStorable.h, which uses it
#include "support/TextStorable.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

#include <functional>
#include <iostream>
#include <sstream>

namespace {

using namespace Tyx;
namespace fs = std::filesystem;

Url fileUrl (const std::string& path, int32 type = IUrl::kFile)
{
    Url url;
    url.fromPOSIXPath (path.c_str (), type);
    return url;
}

std::string readWhole (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf ();
    return bytes.str ();
}

bool writeWhole (const fs::path& path, const std::string& bytes)
{
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return bool (out.flush ());
}

/// A preset package as the program stores one: meta information and the state of a storable.
bool storePreset (const std::string& path, std::initializer_list<std::pair<const char*, const char*>> meta,
                  const std::string& state, bool namedFormat)
{
    auto info = makeAuto<PackageInfo> ();
    for (const auto& [key, value] : meta)
        info->setAttribute (key, Variant (String (value), true), 0);
    auto file = makeAuto<PresetFile> (fileUrl (path), info);
    auto data = makeAuto<Testing::TextStorable> (state);
    data->named = namedFormat;
    return file->store (data->asUnknown ());
}

struct Package
{
    const char* relative;   ///< below a preset location, as the package handler files it
    std::string bytes;
};

/// Three packages: a named format with a description, a vendor and class, and a plain one with no title.
bool writePackages (const fs::path& folder, std::vector<Package>& packages)
{
    using M = PresetMetaAttributes;
    const std::string work = Fuzzing::scratchFolder () + "/packages";
    fs::create_directories (work);
    const bool stored =
        storePreset (work + "/Pad.preset", {{M::kTitle, "Pad"}, {M::kDescription, "A soft pad \xe2\x82\xac"}}, "pad state", true) &&
        storePreset (work + "/Hall.preset", {{M::kTitle, "Hall"}, {M::kCreator, "Veltaron"}, {M::kClassName, "Reverb"},
                                             {M::kClassID, "{6B4597CD-D7F6-422A-88CC-5CA1CA923A89}"}}, "hall", false) &&
        storePreset (work + "/Empty.preset", {}, "", false);
    if (!stored)
        return false;
    packages = {{"Pad.preset", readWhole (work + "/Pad.preset")},
                {"Veltaron/Reverb/Hall.preset", readWhole (work + "/Hall.preset")},
                {"(Unknown Vendor)/Empty.preset", readWhole (work + "/Empty.preset")}};
    bool written = true;
    for (const auto& [relative, bytes] : packages)
        written = written && !bytes.empty () && writeWhole (folder / fs::path (relative).filename (), bytes);
    return written;
}

/// A data store after a scan of the packages, and one with the classes registered and no record.
bool writeDataStores (const fs::path& folder, const std::vector<Package>& packages)
{
    const std::string tree = Fuzzing::scratchFolder () + "/Presets";
    for (const auto& [relative, bytes] : packages)
    {
        fs::create_directories ((fs::path (tree) / relative).parent_path ());
        writeWhole (fs::path (tree) / relative, bytes);
    }
    auto* handler = PresetPackageHandler::instance ();
    handler->setWriteLocation (fileUrl (tree + "/", IUrl::kFolder));
    auto registry = makeAuto<PresetFileRegistry> ();
    registry->addHandler (handler, true);
    bool written = true;
    for (const char* name : {"scanned.db", "empty.db"})
    {
        auto dataStore = makeAuto<DataStore> (fileUrl ((folder / name).string ()));
        PresetStore::registerClasses (*dataStore);
        if (std::string (name) == "scanned.db")
        {
            PresetStore store (*dataStore);
            PresetStoreSynchronizer (store, *registry).run (nullptr, false);
        }
        written = dataStore->flush (true) && written;
    }
    registry->terminate ();
    return written && fs::file_size (folder / "scanned.db") > 0 && fs::file_size (folder / "empty.db") > 0;
}

/// Both attribute databases holding the packages' meta information under the paths FileAttributeDatabaseFuzzer
/// looks up; the first byte of each seed picks the database as the target reads it.
bool writeAttributeDatabases (const fs::path& folder, const std::vector<Package>& packages)
{
    const std::string work = Fuzzing::scratchFolder () + "/attributes";
    fs::create_directories (work);
    auto reader = makeAuto<PresetFileAttributeHandler> ();
    bool written = true;
    for (const auto& [name, sql] : {std::pair ("xml", false), std::pair ("sql", true)})
    {
        const std::string path = work + "/" + name;
        AutoPtr<FileAttributeDatabase> database;
        if (sql)
            database = makeAuto<SqlFileAttributeDatabase> (fileUrl (path));
        else
            database = makeAuto<XmlFileAttributeDatabase> (fileUrl (path));
        written = written && database->open ();
        for (const auto& [relative, bytes] : packages)
        {
            const std::string package = work + "/package.preset";
            writeWhole (package, bytes);
            FileAttributes* entry = database->create (fileUrl ("/fuzz/Presets/" + std::string (relative)));
            written = written && entry && reader->readAttributes (*entry, fileUrl (package));
            if (entry)
                database->setModified (entry);
        }
        database->flush (true);
        database->close ();
        const std::string bytes = readWhole (path);
        written = written && !bytes.empty () && writeWhole (folder / name, std::string (1, sql ? '\1' : '\0') + bytes);
    }
    return written;
}

/// The packages filed, scanned, changed (a newer file, a link back up, one removed, one added) and scanned again.
bool writeScanSteps (const fs::path& folder, const std::vector<Package>& packages)
{
    namespace Scan = Fuzzing::ScanInput;
    Scan::Writer steps;
    for (const auto& [relative, bytes] : packages)
        steps.step (Scan::kFile).name (relative).bytes (bytes);
    steps.step (Scan::kFolder).name ("Empty Folder");
    steps.step (Scan::kScan);
    steps.step (Scan::kTouch).name (packages[0].relative).byte (1);
    steps.step (Scan::kLink).name ("Veltaron/Up").name ("Veltaron");
    steps.step (Scan::kRemove).name (packages[2].relative);
    steps.step (Scan::kFile).name ("Veltaron/Reverb/Copy.preset").bytes (packages[1].bytes);
    steps.step (Scan::kFile).name ("notes.txt").bytes ("not a preset");
    const auto& all = steps.result ();
    return writeWhole (folder / "packages", std::string (all.begin (), all.end ()));
}

bool run (Browser& browser, const char* name)
{
    CommandMsg message;
    message.category = CString ("Browser");
    message.name = CString (name);
    return browser.dispatchCommand (message);
}

/// The settings of a browser that keeps three tabs there: one renamed, one moved to a folder with another
/// focused, the current one with its tree expanded.
bool writeBrowserSettings (const fs::path& folder)
{
    if (Fuzzing::callGuiModuleMain (1) != 1)
        return false;
    const std::string path = (folder / "tabs.settings").string ();
    Settings::instance ().setName (String ("Fuzz"), 1);
    auto* xml = unknownCast<XmlSettings> (Settings::instance ().asUnknown ());
    if (!xml)
        return false;
    xml->setFileLocation (fileUrl (path));
    auto browser = makeAuto<Browser> (String ("Library"));
    browser->setOptions (Browser::kShowList | Browser::kSaveTabs | Browser::kRootNavigation | Browser::kTabMenu);
    auto* a = new FolderNode (String ("A"));
    auto* b = new FolderNode (String ("B"));
    b->addSubNode (new FolderNode (String ("C")));
    a->addSubNode (b);
    a->addSubNode (new BrowserNode (String ("f")));
    browser->addTopLevelNode (a);
    browser->addTopLevelNode (new FolderNode (String ("X")));
    browser->initialize (nullptr);

    void* object = nullptr;
    if (GetPlugInManager ()->createInstance (kScrollViewClass, IView::iid, &object) != kResultOk)
        return false;
    AutoPtr<IView> scroll = adopt (static_cast<IView*> (object));
    scroll->setSize (Rect (0, 0, 200, 100), 0);
    AutoPtr<IView> tree = adopt (browser->createView (CString ("TreeView"), Variant (), Rect (0, 0, 400, 1000)));
    if (!tree)
        return false;
    scroll->getChildren ().add (tree);
    GetSignalHandler ()->dispatchPending ();

    run (*browser, "New Root Tab");
    browser->setCurrentTabName (String ("Scenes"));
    run (*browser, "New Root Tab");
    browser->setRootNode (browser->findNodeByPath (CString ("root/A"), true, false), false, false);
    browser->setFocusNode (browser->findNodeByPath (CString ("root/A/B"), true, false), true);
    browser->expandAll (true, false);
    browser->saveCurrentState (nullptr);
    const bool flushed = Settings::instance ().flush ();
    scroll->getChildren ().removeAll ();
    browser->terminate ();
    return flushed && fs::file_size (path) > 0;
}

} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: FuzzSeeds <folder>\n";
        return 2;
    }
    Fuzzing::homeInScratch ();
    FileAttributeStore::instance ()->registerHandler (new PresetFileAttributeHandler);
    const fs::path out (argv[1]);
    std::vector<Package> packages;
    struct Step
    {
        const char* folder;
        std::function<bool (const fs::path&)> write;
    };
    const Step steps[] = {
        {"package", [&] (const fs::path& to) { return writePackages (to, packages); }},
        {"datastore", [&] (const fs::path& to) { return writeDataStores (to, packages); }},
        {"attributes", [&] (const fs::path& to) { return writeAttributeDatabases (to, packages); }},
        {"scan", [&] (const fs::path& to) { return writeScanSteps (to, packages); }},
        {"browserstate", writeBrowserSettings},
    };
    int failed = 0;
    for (const Step& step : steps)
    {
        std::error_code error;
        fs::create_directories (out / step.folder, error);
        if (error || !step.write (out / step.folder))
        {
            std::cerr << "FuzzSeeds: the seeds of " << step.folder << " could not be written\n";
            failed++;
        }
    }
    return failed == 0 ? 0 : 1;
}
