// The program's own threads (listener, signal watcher, the plug-in's): TYX_THREADED_TEST
#include "tests/controlpanel/app/DeviceHostFixture.h"

#include "tests/controlpanel/app/InProcessProgram.h"

#include "app/gui/IdleClient.h"
#include "browser/fileinfo/FileInfoRegistry.h"
#include "browser/fileinfo/IFileInfoComponent.h"
#include "core/archives/IStorable.h"
#include "core/kernel/Kernel.h"
#include "core/messages/SignalSink.h"
#include "core/objects/Message.h"
#include "core/packages/PackageInfo.h"
#include "core/url/Url.h"
#include "presets/fileinfo/PresetFileInfo.h"
#include "presets/manager/PresetManager.h"
#include "presets/model/IPreset.h"
#include "presets/model/PresetHandler.h"
#include "presets/model/PresetMetaAttributes.h"
#include "presets/packages/PresetPackageHandler.h"
#include "presets/registry/PresetFileRegistry.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/TreeFolders.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/core/filetypes/FileType.h"
#include "tyx/gui/ICommandTable.h"
#include "tyx/streams/IStream.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"
#include "tests/support/TextStorable.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Veltaron::Testing {
namespace {

using namespace Tyx;

/// What one program run inside the child found wrong; empty when all went well.
std::vector<std::string>& runFailures ()
{
    static std::vector<std::string> failures;
    return failures;
}

void expectThat (bool condition, const std::string& what)
{
    if (!condition)
        runFailures ().push_back (what);
}

std::string textOf (const String& text)
{
    char buffer[1024] = {};
    text.toCString (Encoding::kUTF8, buffer, sizeof (buffer));
    return buffer;
}

/// A handler plug-in class of the category the registry asks for, registered before the program starts. It reads
/// from the package handler's folder, which is recorded once all the same.
class PlugInPresetHandler : public PresetHandler
{
public:
    const FileType& getFileType () override { return type; }
    bool getReadLocation (IUrl& url, IAttributeList*, int32 index) override
    {
        PresetPackageHandler* packages = PresetPackageHandler::peekInstance ();
        if (index != 0 || !packages)
            return false;
        url.assign (packages->getDefaultWriteLocation ());
        return true;
    }
    FileType type {"Plug-in presets", "plugpreset"};
};

constexpr UIDBytes kPlugInHandlerClass = uidFromText ("{2f6e9a13-4c7d-4e21-8b5a-0d3c6f7e1a94}");

bool executeCommand (const char* category, const char* name)
{
    ICommandTable* table = ::GetCommandTable ();
    return table && table->execute (CommandMsg {category, name, nullptr, 0}, ICommandTable::kExecute);
}

/// Whether the action made the preset manager signal "PresetsRefreshed" exactly once.
template <class Action>
bool refreshesOnce (Action action)
{
    auto refreshed = makeAuto<Tyx::Testing::MessageRecorder> ();
    SignalSink sink {CString (PresetManager::kChannel)};
    sink.setObserver (refreshed);
    sink.enable (true);
    return action () && refreshed->count ("PresetsRefreshed") == 1;
}

/// "Presets" / "Scan Presets" through the application's command table; true when it refreshed once.
bool scanPresetsThroughTheCommandTable ()
{
    return refreshesOnce ([] { return executeCommand ("Presets", "Scan Presets"); });
}

/// The plug-in handler tells the registry that its locations changed: the manager scans what came or went.
bool locationsChangedRefreshes ()
{
    return refreshesOnce ([] {
        PresetFileRegistry* registry = PresetFileRegistry::peekInstance ();
        Object* handler = registry ? Object::unknownCast (registry->getHandler (1)) : nullptr;
        if (!handler)
            return false;
        Message changed {CString ("LocationsChanged")};
        handler->signal (changed);
        return true;
    });
}

/// The meta information of the preset the runs store and find.
AutoPtr<PackageInfo> presetMeta ()
{
    auto meta = makeAuto<PackageInfo> ();
    const std::pair<const char*, const char*> attributes[] = {
        {PresetMetaAttributes::kTitle, "Warm Pad"},
        {PresetMetaAttributes::kClassName, "Synth One"},
        {PresetMetaAttributes::kVendor, "Veltaron"},
        {PresetMetaAttributes::kCategory, "Instrument"},
        {PresetMetaAttributes::kClassID, "{7D0C1E52-3A44-4B8E-9C61-2F5A7B9D0E13}"},
    };
    for (const auto& [key, value] : attributes)
        meta->setAttribute (key, Variant (String (value), true), 0);
    return meta;
}

/// The preset's file in the package handler's write location for its meta information.
Url presetFile (const char* name)
{
    Url file;
    if (PresetPackageHandler* handler = PresetPackageHandler::peekInstance ())
        expectThat (handler->getWriteLocation (file, presetMeta ()), "the package handler has a write location");
    file.descend (String (name), IUrl::kFile);
    return file;
}

/// The file information panel of a preset file, which opens it through the registry and so makes the manager.
void inspect (const Url& file, const char* expectedName)
{
    AutoPtr<IFileInfoComponent> info = adopt (FileInfoRegistry::instance ()->createFileInfo (file));
    auto* panel = unknownCast<PresetFileInfo> (info.get ());
    expectThat (panel != nullptr, "a preset file gets the preset panel");
    if (panel)
    {
        String name;
        if (IParameter* parameter = panel->findParameterByTag (PresetFileInfo::kPresetName))
            parameter->toString (name);
        expectThat (textOf (name) == expectedName, "the panel shows the preset's name, not '" + textOf (name) + "'");
    }
    expectThat (PresetManager::peekInstance () != nullptr, "the panel's preset was opened through the manager");
}

/// The first run: a preset stored into its write location, its information panel, a scan.
void storeInspectAndScan ()
{
    AutoPtr<PackageInfo> meta = presetMeta ();
    PresetPackageHandler* handler = PresetPackageHandler::peekInstance ();
    expectThat (handler != nullptr, "the package handler lives");
    if (!handler)
        return;
    Url folder;
    expectThat (handler->getWriteLocation (folder, meta), "the package handler has a write location");
    expectThat (GetFileSystem ()->makeFolder (folder), "the write location was made");
    const Url file = presetFile ("Warm Pad.preset");
    AutoPtr<IPreset> preset = adopt (handler->createPreset (file, meta->asUnknown ()));
    auto state = makeAuto<Tyx::Testing::TextStorable> ("level=0.5");
    expectThat (preset && preset->store (state->asUnknown ()), "the preset was stored");

    expectThat (PresetManager::peekInstance () == nullptr, "no manager before the first preset is opened");
    expectThat (!executeCommand ("Presets", "Scan Presets"), "without the manager the commands find no handler");
    inspect (file, "Warm Pad");
    expectThat (scanPresetsThroughTheCommandTable (), "Scan Presets was handled and refreshed once");
    expectThat (locationsChangedRefreshes (), "a handler's LocationsChanged reached the manager");
}

/// The second run, after the file was renamed: its panel (the manager is made afresh), then a scan.
void inspectRenamedAndScan ()
{
    // The title inside stays "Warm Pad"; a name without "_" never takes the title, so the file name shows.
    inspect (presetFile ("Soft Pad.preset"), "Soft Pad");
    expectThat (scanPresetsThroughTheCommandTable (), "the second Scan Presets was handled and refreshed once");
}

/// One-shot timer on the running event loop: the run's steps, then "File" / "Quit".
class PresetSteps : public Object, public IdleClient
{
public:
    explicit PresetSteps (bool first) : first (first) {}
    ~PresetSteps () override { stopTimer (); }

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && answerInterface<ITimerTask> (this, iid, object))
            return kResultOk;
        return Object::queryInterface (iid, object);
    }
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    void onIdleTimer () override
    {
        if (first)
            storeInspectAndScan ();
        else
            inspectRenamedAndScan ();
        expectThat (executeCommand ("File", "Quit"), "Quit was handled");
    }

private:
    bool first;
};

PresetSteps* steps = nullptr;

// Probes between the kernel initialisers: the registry (800), the component tree (900) and the presets' own
// (1000) come in that order.
bool probeAfterRegistry ()
{
    PresetFileRegistry* registry = PresetFileRegistry::peekInstance ();
    expectThat (registry != nullptr, "800 made the registry");
    expectThat (registry && registry->countHandlers () == 0, "before 900 the registry has no handler");
    return true;
}

bool probeAfterRuntime ()
{
    PresetFileRegistry* registry = PresetFileRegistry::peekInstance ();
    expectThat (registry && registry->countHandlers () == 1, "900 initialised the registry: the plug-in handler came");
    expectThat (registry && !registry->getDefaultHandler (), "before 1000 there is no default handler");
    return true;
}

bool probeAfterPresets ()
{
    PresetFileRegistry* registry = PresetFileRegistry::peekInstance ();
    IPresetFileHandler* package = PresetPackageHandler::peekInstance ();
    expectThat (registry && registry->countHandlers () == 2, "1000 added the package handler");
    expectThat (registry && package && registry->getHandler (0) == package && registry->getDefaultHandler () == package,
                "the package handler is first and the default");
    steps->startTimer (10, false);
    return true;
}

/// Names the test's tree for the death-test child, which runs the test again from the start in a tree of its own.
constexpr const char* kTreeVariable = "VELTARON_PRESETS_TEST_TREE";

/// Points the program's folders at the tree of the test that started this child.
void enterTestTree ()
{
    const std::string tree = std::getenv (kTreeVariable);
    setenv ("HOME", (tree + "/home").c_str (), 1);
    setenv ("XDG_CONFIG_HOME", (tree + "/config").c_str (), 1);
    setenv ("XDG_DATA_HOME", (tree + "/data").c_str (), 1);
    setenv ("XDG_CACHE_HOME", (tree + "/cache").c_str (), 1);
    setenv ("XDG_STATE_HOME", (tree + "/state").c_str (), 1);
    setenv ("XDG_DOCUMENTS_DIR", (tree + "/docs").c_str (), 1);
    setenv ("VELTARON_DEVICE_FOLDER", (tree + "/Devices").c_str (), 1);
}

/// Runs the program in this process; exits 0 with "presets in process: passed" when every step went well.
void runPresetsInProcess (bool first)
{
    enterTestTree ();

    PlugInClassInfo info;
    info.classID = kPlugInHandlerClass;
    info.name = "Test:PlugInPresetHandler";
    info.category = PresetFileRegistry::kCategory;
    GetPlugInManager ()->registerClass (info, [] (UIDRef, void*) -> IUnknown* {
        return static_cast<IPresetFileHandler*> (new PlugInPresetHandler);
    }, nullptr);

    AutoPtr<PresetSteps> presetSteps = makeAuto<PresetSteps> (first);
    steps = presetSteps;
    Kernel& kernel = Kernel::instance ();
    kernel.addInitializer (&probeAfterRegistry, 850, "ProbeAfterRegistry");
    kernel.addInitializer (&probeAfterRuntime, 950, "ProbeAfterRuntime");
    kernel.addInitializer (&probeAfterPresets, 1001, "ProbeAfterPresets");

    const int result = runProgramInProcess ();
    presetSteps->stopTimer ();
    expectThat (result == 0, "the program ended with 0, not " + std::to_string (result));
    leaveInProcessRun ("presets in process", runFailures ());
}

class PresetsInProcessTest : public DeviceHostFixture
{
protected:
    void SetUp () override
    {
        DeviceHostFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        GTEST_FLAG_SET (death_test_style, "threadsafe");
        prepareSimulatedRun ("999");     // a device of no supported model: no mixer, no window
        setVariable ("XDG_DOCUMENTS_DIR", root + "/docs");
        setVariable ("TZ", "UTC");
    }

    std::string check (const char* stage, const std::string& presetPath)
    {
        std::string output;
        const std::string command = "python3 '" + Tyx::Testing::sourceFolder () + "/tests/controlpanel/app/presets_check.py' " + stage +
                                    " '" + root + "/config/Veltaron/OXcontrolpanel/DataStore a5.db' '" + presetPath + "' '" +
                                    root + "/docs/Presets' '" + root + "/data/Veltaron/Presets' 2>&1";
        EXPECT_EQ (Tyx::Testing::runCommand (command, output), 0) << output;
        return output;
    }
};

TEST_F (PresetsInProcessTest, StoredPresetIsRecordedOnceAndFollowsARename)
{
    if (!Tyx::Testing::isInstalled ("python3") || !Tyx::Testing::isInstalled ("sqlite3"))
        GTEST_SKIP () << "no python3 or sqlite3";
    // A death-test child runs this body again from the start: it inherits the tree's name, keeps it, and does
    // only its own run (the files and the store are the parent's to check and change).
    const bool inChild = std::getenv (kTreeVariable) != nullptr;
    if (!inChild)
        setVariable (kTreeVariable, root);
    const std::string folder = root + "/docs/Presets/Veltaron/Synth One";

    EXPECT_EXIT (runPresetsInProcess (true), ::testing::ExitedWithCode (0), "presets in process: passed");
    if (!inChild)
    {
        ASSERT_TRUE (std::filesystem::exists (folder + "/Warm Pad.preset"));
        check ("first", folder + "/Warm Pad.preset");
        std::filesystem::rename (folder + "/Warm Pad.preset", folder + "/Soft Pad.preset");
    }
    EXPECT_EXIT (runPresetsInProcess (false), ::testing::ExitedWithCode (0), "presets in process: passed");
    if (!inChild)
        check ("renamed", folder + "/Soft Pad.preset");
}

} // namespace
} // namespace Veltaron::Testing
