/*
 * Tests the file-info panel made for preset files. A PanelRegistry opens files directly through
 * the registered package handler, and storePreset writes a preset package with the given meta
 * entries into the fixture's work folder. A TFileInfoFactory<PresetFileInfo> over that registry
 * makes the panels, and textOf reads each panel entry back as text by its tag. The tests check
 * what a described package and a bare package show, and which URLs get no panel or an unfilled
 * one.
 */
#include "app/components/RuntimeEnvironment.h"
#include "browser/fileinfo/IFileInfoComponent.h"
#include "core/packages/PackageInfo.h"
#include "presets/attributes/FileAttributeStore.h"
#include "presets/fileinfo/PresetFileInfo.h"
#include "presets/model/PresetHandler.h"
#include "presets/packages/PresetFile.h"
#include "presets/packages/PresetFileAttributeHandler.h"
#include "presets/model/PresetMetaAttributes.h"
#include "presets/packages/PresetPackageHandler.h"
#include "presets/registry/PresetFileRegistry.h"
#include "framework/presets/PresetFileFolder.h"
#include "support/Printers.h"
#include "tyx/app/params/IParameter.h"
#include "core/archives/IStorable.h"
#include "support/TextStorable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Tyx {
namespace {

/// Opens with the handler alone: the process-wide preset manager and its store stay out of these tests.
class PanelRegistry : public PresetFileRegistry
{
protected:
    IPreset* openWithHandler (IPresetFileHandler& handler, const IUrl& url) override { return handler.openPreset (url); }
};

class PresetFileInfoTest : public Testing::PresetFileFolder
{
protected:
    AutoPtr<PanelRegistry> registry;

    void SetUp () override
    {
        // The folder fixture is set up before the registry, and TearDown undoes the steps in
        // reverse: the registry is terminated and released before the folder is torn down.
        PresetFileFolder::SetUp ();
        registry = makeAuto<PanelRegistry> ();
        registry->addHandler (PresetPackageHandler::instance (), true);
    }

    void TearDown () override
    {
        registry->terminate ();
        registry = nullptr;
        PresetFileFolder::TearDown ();
    }

    Url storePreset (const char* name, std::initializer_list<std::pair<const char*, const char*>> attributes)
    {
        auto meta = makeAuto<PackageInfo> ();
        // Each value is stored as string text; an empty list gives a package with no meta entries
        // at all.
        for (const auto& [key, value] : attributes)
            meta->setAttribute (key, Variant (String (value), true), 0);
        Url url;
        url.fromPOSIXPath (work (name).c_str (), IUrl::kFile);
        auto file = makeAuto<PresetFile> (url, meta);
        auto data = makeAuto<Testing::TextStorable> ("state");
        // The package's data is the text "state". A failed store is recorded as a test failure,
        // but the URL is still returned.
        EXPECT_TRUE (file->store (data->asUnknown ()));
        return url;
    }

    static std::string textOf (Component& panel, int32 tag)
    {
        IParameter* parameter = panel.findParameterByTag (tag);
        if (!parameter)
            return "<none>";
        String text;
        parameter->toString (text);
        char buffer[256] = {};
        // The text goes into a zero-filled 256-byte buffer, so the result is always
        // zero-terminated.
        text.toCString (Encoding::kUTF8, buffer, sizeof (buffer));
        return buffer;
    }
};

TEST_F (PresetFileInfoTest, APackageShowsItsNameDescriptionClassAndCreator)
{
    const Url described = storePreset ("Warm Pad.preset", {{PresetMetaAttributes::kTitle, "Warm Pad"},
                                                           {PresetMetaAttributes::kDescription, "Slow strings"},
                                                           {PresetMetaAttributes::kClassName, "Synth One"}});
    // This package has no title, so its preset name is expected to come from the file name:
    // "Plain".
    const Url plain = storePreset ("Plain.preset", {});

    TFileInfoFactory<PresetFileInfo> factory (registry);
    EXPECT_TRUE (factory.localOnly);
    AutoPtr<IFileInfoComponent> made = adopt (factory.createFileInfo (described));
    auto* panel = unknownCast<PresetFileInfo> (made.get ());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getFullFormName (), CString ("PresetFileInfo"));
    // The file name entry also shows "Warm Pad", which here is both the title and the file's name
    // without its extension.
    EXPECT_EQ (textOf (*panel, StandardFileInfo::kFileName), "Warm Pad") << "the standard entries are filled";
    EXPECT_EQ (textOf (*panel, PresetFileInfo::kPresetName), "Warm Pad");
    EXPECT_EQ (textOf (*panel, PresetFileInfo::kDescription), "Slow strings");
    EXPECT_EQ (textOf (*panel, PresetFileInfo::kHasDescription), "1");
    EXPECT_EQ (textOf (*panel, PresetFileInfo::kClassName), "Synth One");
    EXPECT_EQ (textOf (*panel, PresetFileInfo::kHasClassName), "1");
    // No creator was passed to storePreset, yet the panel shows the runtime's creator name, so
    // storing the package adds it. The has-creator flag reads "0" when that name is empty.
    const String creator = RuntimeEnvironment::root ().getCreatorName ();
    char creatorText[256] = {};
    creator.toCString (Encoding::kUTF8, creatorText, sizeof (creatorText));
    EXPECT_EQ (textOf (*panel, PresetFileInfo::kCreator), creatorText) << "written when stored";
    EXPECT_EQ (textOf (*panel, PresetFileInfo::kHasCreator), creator.isEmpty () ? "0" : "1");

    made = adopt (factory.createFileInfo (plain));
    panel = unknownCast<PresetFileInfo> (made.get ());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (textOf (*panel, PresetFileInfo::kPresetName), "Plain");
    EXPECT_EQ (textOf (*panel, PresetFileInfo::kDescription), "");
    EXPECT_EQ (textOf (*panel, PresetFileInfo::kHasDescription), "0");
    EXPECT_EQ (textOf (*panel, PresetFileInfo::kClassName), "");
    EXPECT_EQ (textOf (*panel, PresetFileInfo::kHasClassName), "0");
}

TEST_F (PresetFileInfoTest, OnlyPresetFilesGetThePanel)
{
    // This is a directory whose name ends in .preset; the factory must refuse it like a non-preset
    // file.
    std::filesystem::create_directories (work ("x.preset"));
    writeFile (work ("notes.txt"), "text");
    TFileInfoFactory<PresetFileInfo> factory (registry);
    Url folder, notes, remote;
    folder.fromPOSIXPath (work ("x.preset").c_str (), IUrl::kFolder);
    notes.fromPOSIXPath (work ("notes.txt").c_str (), IUrl::kFile);
    // This URL is not a local file and is used only with the panel made by hand at the end.
    remote.setUrl (String ("ftp://host.invalid/shared/x.preset"), IUrl::kFile);
    EXPECT_EQ (factory.createFileInfo (folder), nullptr) << "a folder that ends in .preset";
    EXPECT_EQ (factory.createFileInfo (notes), nullptr);

    // A preset file its handler cannot open: no preset panel, so the registry's standard one answers for it.
    struct UnreadableHandler : PresetHandler
    {
        // Only the file type is overridden. The file's content is plain text, and the test expects
        // the factory to return null for it.
        FileType type {"Unreadable presets", "unreadablepreset"};
        const FileType& getFileType () override { return type; }
    };
    registry->addHandler (new UnreadableHandler, false);
    writeFile (work ("x.unreadablepreset"), "state");
    Url unreadable;
    unreadable.fromPOSIXPath (work ("x.unreadablepreset").c_str (), IUrl::kFile);
    EXPECT_EQ (factory.createFileInfo (unreadable), nullptr);

    // A preset file that is no local file: a panel whose entries stay unset.
    auto panel = makeAuto<PresetFileInfo> (registry);
    // setFile returns false for a URL that is not local and leaves both entries empty rather than
    // absent.
    EXPECT_FALSE (panel->setFile (remote));
    EXPECT_EQ (textOf (*panel, StandardFileInfo::kFileName), "");
    EXPECT_EQ (textOf (*panel, PresetFileInfo::kPresetName), "");
}

} // namespace
} // namespace Tyx
