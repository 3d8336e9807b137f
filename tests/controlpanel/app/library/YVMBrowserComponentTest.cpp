/*
 * Tests the mixer's library panel: building the panel and its folder list, installing factory
 * presets, switching tabs, saving scene, Kesh and FX presets with overwrite questions, importing
 * files, reporting write failures, and bringing the device back in line after a device change.
 * Most tests build the mixer with the fixture's makeLibraryMixer, after which `library` and `list`
 * are expected to be set. They then drive the panel by pressing parameters such as "localadd" and
 * calling showTab. Results are read back from the per-kind folders on disk, the list's recorded
 * focus and refresh counts, and the alerts and pop-ups shown. Answers to alerts and pop-ups are
 * queued before the press that raises them, because the question is asked during the press.
 */
#include "tests/controlpanel/app/library/LibraryFixture.h"
#include "tests/support/FileSizeLimit.h"

#include "controlpanel/app/mixer/ChannelComponent.h"

#include "core/containers/Iterator.h"

#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IAlertService.h"
#include "tyx/gui/IDesktop.h"
#include "tyx/gui/ITheme.h"

#include <gtest/gtest.h>

#include <set>

namespace Veltaron::Testing {

namespace {

/// The names that are in after and not in before.
std::vector<std::string> added (const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    // Keeps the order of after and searches before linearly for each name; a duplicate in after is
    // kept each time. Example: before {a, b}, after {b, c, a, d} gives {c, d}.
    std::vector<std::string> result;
    for (const std::string& name : after)
        if (std::find (before.begin (), before.end (), name) == before.end ())
            result.push_back (name);
    return result;
}

/// The value a "PARAM" of that name holds in the group, or empty.
std::string paramValue (const Tyx::XmlNode& group, const char* name)
{
    // The loop does not stop at a match, so when several PARAM children share the name the last
    // one wins. With none the result is empty, so a missing parameter and an empty value look the
    // same.
    std::string value;
    MixerDocuments::forEachChild (group, MixerDocuments::kParam, [&] (const Tyx::XmlNode& child) {
        if (child.getAttributeCString ("name") == name)
            value = child.getAttributeCString ("value").str ();
    });
    return value;
}

/// The group of that name inside the document's scene body, or null.
const Tyx::XmlNode* sceneGroup (const Tyx::XmlNode& root, const char* name)
{
    // Only the first group-parent child is searched; without one the result stays null.
    const Tyx::XmlNode* body = MixerDocuments::firstChild (root, MixerDocuments::kGroupParent);
    const Tyx::XmlNode* found = nullptr;
    if (body)
        MixerDocuments::forEachChild (*body, MixerDocuments::kGroup, [&] (const Tyx::XmlNode& group) {
            // The `!found` test keeps the first group when names repeat.
            if (!found && group.getAttributeCString ("name") == name)
                found = &group;
        });
    return found;
}

} // namespace

using LibraryPanelTest = LibraryFixture;

TEST_F (LibraryPanelTest, TheMixerMakesItsPanelWithTheModelsFoldersAndTheListFollowsTheTab)
{
    // Tab 0 (scenes) is the one shown after building, which is why the list's focus below is the
    // scene folder.
    OrvantixComponent* mixer = makeLibraryMixer ();
    ASSERT_NE (mixer, nullptr);
    ASSERT_NE (library, nullptr);
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (library->getLibraryPath (), Tyx::String ("/Veltaron/OrvantixYVM/Library/OX2"));
    for (const char* kind : {"Scene", "Kesh", "FX"})
        EXPECT_TRUE (std::filesystem::is_directory (folderOf (kind))) << kind;
    // The form's list came with the window; its folders are the three kinds, the scenes shown first.
    EXPECT_EQ (list->listViews, 1);
    // Each folder is a (path, title) pair in display order.
    ASSERT_EQ (list->folders.size (), 3u);
    EXPECT_EQ (list->folders[0], std::make_pair (folderOf ("Scene"), std::string ("Scenes")));
    EXPECT_EQ (list->folders[1], std::make_pair (folderOf ("Kesh"), std::string ("Kesh")));
    EXPECT_EQ (list->folders[2], std::make_pair (folderOf ("FX"), std::string ("FX")));
    EXPECT_EQ (list->focused, folderOf ("Scene"));
    // The product form binds every control to the panel.
    for (Tyx::int32 i = 0; i < productTheme->countReports (); i++)
    {
        Tyx::String report;
        productTheme->getReport (i, report);
        const std::string text = Tyx::MutableCString (report).str ();
        EXPECT_EQ (text.find ("YVMBrowserFrame"), std::string::npos) << text;
    }
    // The scene tab shows the file icon; the backup tab clears it (see the tab test).
    EXPECT_NE (library->getFileIcon (), nullptr);

    // The mixer's reset of the device shows the Kesh presets.
    mixer->syncToDevice ();
    EXPECT_EQ (list->focused, folderOf ("Kesh"));
    showTab (2);
    EXPECT_EQ (list->focused, folderOf ("FX"));
}

TEST_F (LibraryPanelTest, ThePanelInstallsTheMissingFactoryPresetsIntoItsLibrary)
{
    ASSERT_NE (makeLibraryMixer (), nullptr);
    // 'Cont' and 'Docs' are the same folder here: the lists show the factory presets.
    EXPECT_EQ (filesIn (folderOf ("Kesh")).size (), 51u);
    EXPECT_EQ (filesIn (folderOf ("FX")).size (), 30u);
    EXPECT_EQ (filesIn (folderOf ("Scene")), std::vector<std::string> {"ResetScene.xml"});
    EXPECT_EQ (library->installFactoryPresets (), 0);
    // A deleted one comes back alone; a changed one stays.
    std::filesystem::remove (folderOf ("FX") + "/REV_Arena.xml");
    // Presence by name decides what is installed: the overwritten ALL_RESET.xml is left as "mine",
    // and only the removed file counts toward the 1.
    writeFile (folderOf ("Kesh") + "/ALL_RESET.xml", "mine");
    EXPECT_EQ (library->installFactoryPresets (), 1);
    EXPECT_TRUE (present (folderOf ("FX") + "/REV_Arena.xml"));
    EXPECT_EQ (readFile (folderOf ("Kesh") + "/ALL_RESET.xml"), "mine");
}

TEST_F (LibraryPanelTest, TabsSwitchTheMainAndBackupSwitchesAndTheListFolder)
{
    ASSERT_NE (makeLibraryMixer (), nullptr);
    // Reads the pair (maintabs, backuptab) as doubles so the tabs' effect on both switches is
    // checked at once.
    auto switches = [this] {
        return std::make_pair (libraryParam ("maintabs")->getValue ().asDouble (),
                               libraryParam ("backuptab")->getValue ().asDouble ());
    };
    // Tab 4 turns the main switch off and the backup switch on, and removes the file icon; tab 3
    // restores both.
    showTab (4);
    EXPECT_EQ (switches (), std::make_pair (0., 1.));
    EXPECT_EQ (library->getFileIcon (), nullptr);
    showTab (3);
    EXPECT_EQ (switches (), std::make_pair (1., 0.));
    EXPECT_NE (library->getFileIcon (), nullptr);
    // Neither tab has a folder: the list keeps what it showed and is refreshed.
    EXPECT_EQ (list->focused, folderOf ("Scene"));
    // Tab 1 sets both switches back to (1, 0) and moves the list to the Kesh folder.
    showTab (1);
    EXPECT_EQ (switches (), std::make_pair (1., 0.));
    EXPECT_EQ (list->focused, folderOf ("Kesh"));
}

TEST_F (LibraryPanelTest, TwoSceneSavesGiveTwoFilesEachNamedAfterItselfWithTheWholeMixer)
{
    OrvantixComponent* mixer = makeLibraryMixer ();
    ASSERT_NE (mixer, nullptr);
    const std::vector<std::string> before = filesIn (folderOf ("Scene"));
    const int refreshes = list->refreshes;
    // With no selection each press saves under a free name, so two presses give two new files, one
    // of them "scene.xml", and refresh the list once each.
    press ("localadd");
    press ("localadd");
    const std::vector<std::string> made = added (before, filesIn (folderOf ("Scene")));
    ASSERT_EQ (made.size (), 2u);
    EXPECT_EQ (list->refreshes, refreshes + 2);
    EXPECT_TRUE (std::find (made.begin (), made.end (), "scene.xml") != made.end ());
    std::vector<std::string> groups;
    // The expected groups are "in<i>,0" for every scene position that has a channel, followed by
    // the two effects units.
    for (Tyx::int32 i = 0; i < mixer->getSceneStripCount (); i++)
        if (mixer->getChannel (i))
            groups.push_back ("in" + std::to_string (i) + ",0");
    groups.push_back ("fx a");
    groups.push_back ("fx b");
    for (const std::string& name : made)
    {
        SCOPED_TRACE (name);
        Tyx::AutoPtr<Tyx::XmlNode> root = readRoot (folderOf ("Scene") + "/" + name);
        ASSERT_TRUE (root);
        // The document's name attribute equals its file name without extension, for both files.
        EXPECT_EQ (root->getAttributeCString ("name").str (), std::filesystem::path (name).stem ().string ());
        const Tyx::XmlNode* body = MixerDocuments::firstChild (*root, MixerDocuments::kGroupParent);
        ASSERT_NE (body, nullptr);
        EXPECT_EQ (childNames (*body, MixerDocuments::kGroup), groups);
    }
    // Nothing asked: the list had no selection.
    EXPECT_TRUE (alerts ().empty ());
}

TEST_F (LibraryPanelTest, TheSelectedFileIsOverwrittenOnlyWhenTheUserSaysYes)
{
    OrvantixComponent* mixer = makeLibraryMixer ();
    ASSERT_NE (mixer, nullptr);
    Tyx::IParameter* level = mixer->getChannel (0)->findParameter ("level");
    ASSERT_NE (level, nullptr);
    press ("localadd");
    const std::vector<std::string> first = filesIn (folderOf ("Scene"));
    // select returns false when a name is not in the list; the assertion guards the overwrite path
    // below.
    ASSERT_TRUE (list->select ({"scene.xml"}));

    // The changed level proves the overwrite wrote the current mixer: the stored value is the
    // string "0.25".
    level->setValue (Tyx::Variant (0.25), true);
    ::GetAlertService ()->queueAnswer (Tyx::kAnswerYes);
    press ("localadd");
    // The answer Yes rewrites scene.xml in place, so the folder's listing is the same as after the
    // first save.
    EXPECT_EQ (filesIn (folderOf ("Scene")), first);
    Tyx::AutoPtr<Tyx::XmlNode> root = readRoot (folderOf ("Scene") + "/scene.xml");
    ASSERT_TRUE (root);
    ASSERT_NE (sceneGroup (*root, "in0,0"), nullptr);
    EXPECT_EQ (paramValue (*sceneGroup (*root, "in0,0"), "level"), "0.25");
    ASSERT_EQ (alerts ().size (), 1u);
    EXPECT_EQ (alerts ()[0].second, YVMBrowserComponentBase::kOverwriteQuestion);

    // "No" keeps the new name: a second file beside the first.
    ::GetAlertService ()->queueAnswer (Tyx::kAnswerNo);
    press ("localadd");
    EXPECT_EQ (added (first, filesIn (folderOf ("Scene"))).size (), 1u);
    EXPECT_EQ (alerts ().size (), 2u);

    // A selection of folders alone asks nothing and saves under a new name.
    std::filesystem::create_directory (folderOf ("Scene") + "/Live sets");
    list->refreshList ();
    // With only a folder selected no file is a candidate for overwriting, so no alert is added and
    // a new file appears.
    ASSERT_TRUE (list->select ({"Live sets"}));
    const std::vector<std::string> before = filesIn (folderOf ("Scene"));
    press ("localadd");
    EXPECT_EQ (added (before, filesIn (folderOf ("Scene"))).size (), 1u);
    EXPECT_EQ (alerts ().size (), 2u);
}

TEST_F (LibraryPanelTest, AChannelPresetHoldsTheSelectedStripAndWithoutOneNothingIsWritten)
{
    openSimulator ("256:1001");
    // Scene positions beyond the strips: a selection there names no strip.
    OrvantixComponent* mixer = makePatchedMixer (kDevice, [] (DeviceInfoRecord& info) { info.sceneStrips = 40; });
    ASSERT_NE (mixer, nullptr);
    mixer->prepareWindow ();
    // makePatchedMixer does not fill the fixture's fields, so library and list are taken here: the
    // list is the last one the fixture recorded.
    library = mixer->getLibrary ();
    list = lists.empty () ? nullptr : lists.back ().get ();
    ASSERT_NE (list, nullptr);
    showTab (1);

    const std::vector<std::string> factory = filesIn (folderOf ("Kesh"));
    press ("localadd");
    // On the Kesh tab the save writes "keshpreset.xml" holding one group, and both the root and
    // the group are named after the file.
    ASSERT_EQ (added (factory, filesIn (folderOf ("Kesh"))), std::vector<std::string> {"keshpreset.xml"});
    Tyx::AutoPtr<Tyx::XmlNode> root = readRoot (folderOf ("Kesh") + "/keshpreset.xml");
    ASSERT_TRUE (root);
    EXPECT_EQ (root->getAttributeCString ("name").str (), std::string ("keshpreset"));
    const Tyx::XmlNode* group = MixerDocuments::firstChild (*root, MixerDocuments::kGroup);
    ASSERT_NE (group, nullptr);
    EXPECT_EQ (group->getAttributeCString ("name").str (), std::string ("keshpreset"));
    EXPECT_FALSE (paramValue (*group, "eqOn").empty ());

    Tyx::IParameter* select = mixer->findParameter ("select");
    ASSERT_NE (select, nullptr);
    // Position 39 is inside the 40 patched positions but names no strip, as the next assertion
    // checks.
    select->setValue (Tyx::Variant (Tyx::int64 (39)), true);
    ASSERT_EQ (mixer->getSelectedChannel (), nullptr);
    const std::string kept = readFile (folderOf ("Kesh") + "/keshpreset.xml");
    list->refreshList ();
    ASSERT_TRUE (list->select ({"keshpreset.xml"}));
    ::GetAlertService ()->queueAnswer (Tyx::kAnswerYes);
    // Even with Yes queued for the overwrite, no strip means nothing is written and the file keeps
    // its earlier bytes.
    press ("localadd");
    EXPECT_EQ (readFile (folderOf ("Kesh") + "/keshpreset.xml"), kept);
    // Clearing the selection takes the path that saves under a new name; still no new file
    // appears.
    list->selection.clear ();
    press ("localadd");
    EXPECT_EQ (added (factory, filesIn (folderOf ("Kesh"))), std::vector<std::string> {"keshpreset.xml"});
}

TEST_F (LibraryPanelTest, TheEffectsPopUpChoosesTheUnitAndSelectOrNoChoiceWritesNothing)
{
    OrvantixComponent* mixer = makeLibraryMixer ();
    ASSERT_NE (mixer, nullptr);
    showTab (2);
    ::GetDesktop ()->setMousePosition (Tyx::Point (50, 300));

    // Each case gives the pop-up answer and whether one FX file should result: item 0 is the
    // "Select:" entry, -1 is a dismissed pop-up, and 2 chooses unit B.
    struct Case
    {
        const char* name;
        Tyx::int32 answer;
        bool written;
    };
    const Case cases[] = {
        {"\"Select:\"", 0, false},
        {"dismissed", -1, false},
        {"unit B", 2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        popups->clearPopups ();
        // The FX folder is emptied each round, so the count after the press is 0 or 1 and the
        // written file is always named fxpreset.xml.
        std::filesystem::remove_all (folderOf ("FX"));
        std::filesystem::create_directories (folderOf ("FX"));
        const int refreshes = list->refreshes;
        popups->queueAnswer (c.answer);
        press ("localadd");
        ASSERT_EQ (popups->countPopups (), 1);
        Tyx::PopupRecord record;
        ASSERT_TRUE (popups->getPopup (0, record));
        EXPECT_TRUE (record.hadView);
        // The frame lies at (0, 24) in the window's form: the pop-up opens at the mouse inside it.
        EXPECT_EQ (record.position, Tyx::Point (50, 276));
        EXPECT_EQ (filesIn (folderOf ("FX")).size (), c.written ? 1u : 0u);
        // The list is refreshed only when a file was written.
        EXPECT_EQ (list->refreshes, refreshes + (c.written ? 1 : 0));
    }
    Tyx::AutoPtr<Tyx::XmlNode> root = readRoot (folderOf ("FX") + "/fxpreset.xml");
    ASSERT_TRUE (root);
    const Tyx::XmlNode* group = MixerDocuments::firstChild (*root, MixerDocuments::kGroup);
    ASSERT_NE (group, nullptr);
    // Only the "unit B" case left a file. Its group name is checked to be "keshpreset".
    EXPECT_EQ (group->getAttributeCString ("name").str (), std::string ("keshpreset"));
    // Unit B's own values.
    DeviceComponent* unitB = mixer->getFXComponent (1);
    ASSERT_NE (unitB, nullptr);
    Tyx::XmlNode expected;
    unitB->saveParams (expected);
    // Answer 2 maps to getFXComponent (1), so the group's parameter names must match what unit B
    // saves itself; the non-empty check keeps two empty lists from passing.
    EXPECT_EQ (childNames (*group, MixerDocuments::kParam), childNames (expected, MixerDocuments::kParam));
    EXPECT_FALSE (childNames (*group, MixerDocuments::kParam).empty ());
}

TEST_F (LibraryPanelTest, WithoutTheWindowsFrameNoPopUpIsShownAndNothingSaved)
{
    OrvantixComponent* mixer = makeLibraryMixer ();
    ASSERT_NE (mixer, nullptr);
    // A frame made apart from the mixer's window is not the panel's frame.
    Tyx::AutoPtr<Tyx::IView> loose = Tyx::adopt (library->createFormView ());
    ASSERT_TRUE (loose);
    mixer->closeWindow ();
    showTab (2);
    const std::vector<std::string> before = filesIn (folderOf ("FX"));
    // Had a pop-up appeared, answer 1 would pick a unit and save; zero pop-ups and an unchanged
    // folder show that neither happened.
    popups->queueAnswer (1);
    press ("localadd");
    EXPECT_EQ (popups->countPopups (), 0);
    EXPECT_EQ (filesIn (folderOf ("FX")), before);
}

TEST_F (LibraryPanelTest, GraphicEQAndBackupTabsWriteAndRefreshNothingButMayAsk)
{
    ASSERT_NE (makeLibraryMixer (), nullptr);
    // A scene file is saved first so that the later presses have an existing file selected to
    // overwrite.
    press ("localadd");
    list->refreshList ();
    ASSERT_TRUE (list->select ({"scene.xml"}));
    const std::string kept = readFile (folderOf ("Scene") + "/scene.xml");
    const std::vector<std::string> before = filesIn (folderOf ("Scene"));
    for (Tyx::int32 tab : {3, 4})
    {
        SCOPED_TRACE (tab);
        showTab (tab);
        // The selection is made again on each tab because showTab may change what the list shows.
        ASSERT_TRUE (list->select ({"scene.xml"}));
        const int refreshes = list->refreshes;
        const size_t asked = alerts ().size ();
        ::GetAlertService ()->queueAnswer (Tyx::kAnswerYes);
        // On tabs 3 and 4 the overwrite question is still asked once, but after Yes the file, the
        // folder and the refresh count all stay as they were.
        press ("localadd");
        EXPECT_EQ (list->refreshes, refreshes);
        EXPECT_EQ (alerts ().size (), asked + 1);
        EXPECT_EQ (readFile (folderOf ("Scene") + "/scene.xml"), kept);
        EXPECT_EQ (filesIn (folderOf ("Scene")), before);
    }
}

TEST_F (LibraryPanelTest, ImportCopiesARegularFileUnderAFreeNameAndRefusesAFolder)
{
    ASSERT_NE (makeLibraryMixer (), nullptr);
    // "Sets.xml" is made as a directory, so it has a file-like name but is a folder.
    std::filesystem::create_directories (work ("drop/Sets.xml"));
    writeFile (work ("drop/Live.xml"), "<document name=\"Live\"/>");
    auto url = [this] (const char* name, Tyx::int32 type) {
        Tyx::Url made;
        made.fromPOSIXPath (work (name).c_str (), type);
        return made;
    };
    const int refreshes = list->refreshes;
    const std::vector<std::string> scenes = filesIn (folderOf ("Scene"));
    const std::vector<std::string> presets = filesIn (folderOf ("Kesh"));
    // The second import of Live.xml finds the name taken and writes "Live 2.xml"; both imports of
    // the folder, whether flagged as file or folder, add nothing.
    library->importFile (url ("drop/Live.xml", Tyx::IUrl::kFile));
    library->importFile (url ("drop/Live.xml", Tyx::IUrl::kFile));
    library->importFile (url ("drop/Sets.xml", Tyx::IUrl::kFile));
    library->importFile (url ("drop/Sets.xml", Tyx::IUrl::kFolder));
    const std::vector<std::string> names = added (scenes, filesIn (folderOf ("Scene")));
    ASSERT_EQ (names.size (), 2u);
    // The names come in the order filesIn returns them.
    EXPECT_EQ (names[0], "Live 2.xml");
    EXPECT_EQ (names[1], "Live.xml");
    EXPECT_EQ (readFile (folderOf ("Scene") + "/Live.xml"), "<document name=\"Live\"/>");
    // Only the two copies that succeeded refresh the list.
    EXPECT_EQ (list->refreshes, refreshes + 2);
    // Into the tab's own folder.
    showTab (1);
    // After switching to the Kesh tab the import goes to the Kesh folder, where the name is still
    // free, so no number is added.
    library->importFile (url ("drop/Live.xml", Tyx::IUrl::kFile));
    EXPECT_EQ (added (presets, filesIn (folderOf ("Kesh"))), std::vector<std::string> {"Live.xml"});
}

TEST_F (LibraryPanelTest, ASaveThatCannotBeWrittenSaysWhatWhereAndWhy)
{
    ASSERT_NE (makeLibraryMixer (), nullptr);
    const std::vector<std::string> before = filesIn (folderOf ("Scene"));
    ::testing::internal::CaptureStderr ();
    {
        // A file size limit makes the write fail the way a full disk does.
        Tyx::Testing::FileSizeLimit limit (1024);      // below a scene, above the line said
        ASSERT_TRUE (limit.isSet ());
        press ("localadd");
    }
    const std::string said = ::testing::internal::GetCapturedStderr ();
    EXPECT_EQ (filesIn (folderOf ("Scene")), before);
    // The message names the document, the full target path and, after the colon, a reason that
    // must not be the generic "unknown reason"; no alert is shown and no partial file stays.
    EXPECT_NE (said.find ("The library document \"scene\" could not be written to " + folderOf ("Scene") + "/scene.xml: "),
               std::string::npos) << said;
    EXPECT_EQ (said.find ("unknown reason"), std::string::npos) << said;
    EXPECT_TRUE (alerts ().empty ());
}

TEST_F (LibraryPanelTest, ThePanelWithoutADeviceOrMixerWritesNoScene)
{
    // A panel made on its own, with no mixer or device attached.
    auto panel = Tyx::makeAuto<YVMBrowserComponent> (uint64_t (0x7777));
    Tyx::XmlNode parent;
    EXPECT_FALSE (panel->saveScene (parent));
    // A null iterator means saveScene added no child to parent.
    EXPECT_EQ (Tyx::AutoPtr<Tyx::Iterator> (Tyx::adopt (parent.newIterator ())), nullptr);
    Tyx::Url file;
    file.fromPOSIXPath (work ("x.xml").c_str (), Tyx::IUrl::kFile);
    EXPECT_FALSE (panel->writeSceneFile (file, Tyx::String ("x")));
    EXPECT_FALSE (panel->writeKeshPresetFile (file, Tyx::String ("x")));
    EXPECT_FALSE (panel->writeFXPresetFile (file, Tyx::String ("x"), 0));
    // None of the three writers creates the file when they fail.
    EXPECT_FALSE (present (work ("x.xml")));
    // Without its list it saves nothing.
    panel->findParameter ("localadd")->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    EXPECT_TRUE (alerts ().empty ());
}

} // namespace Veltaron::Testing

namespace Veltaron::Testing {

TEST_F (LibraryPanelTest, AfterADeviceChangeTheDeviceHoldsWhatTheStripsAndUnitsShow)
{
    OrvantixComponent* mixer = makeLibraryMixer ();
    ASSERT_NE (mixer, nullptr);
    // The window is opened for the changes and closed afterwards; the settings file is read only
    // after closing.
    mixer->openWindow ();
    struct Change
    {
        Tyx::int32 strip;           ///< -1: effects unit A
        const char* name;
        double value;
    };
    // Three strips and effects unit A are changed, including a mute switch, so both continuous and
    // on/off values go through the device.
    const Change changes[] = {{0, "level", 0.3}, {1, "level", 0.55}, {0, "mute", 1.}, {2, "pan", 0.2}, {-1, "fxenabled", 1.}};
    DeviceComponent* unitA = mixer->getFXComponent (0);
    ASSERT_NE (unitA, nullptr);
    std::vector<Tyx::IParameter*> changed;
    for (const Change& c : changes)
    {
        // A negative strip number selects unit A; the cast gives both branches of the conditional
        // the common Component type.
        Tyx::Component* owner = c.strip < 0 ? static_cast<Tyx::Component*> (unitA) : mixer->getChannel (c.strip);
        ASSERT_NE (owner, nullptr);
        Tyx::IParameter* parameter = owner->findParameter (c.name);
        ASSERT_NE (parameter, nullptr) << c.name;
        parameter->setValue (Tyx::Variant (c.value), true);
        changed.push_back (parameter);
    }
    mixer->closeWindow ();

    // The per-model file keeps the whole mixer in scene form.
    Tyx::Url settings;
    ASSERT_TRUE (mixer->getSettingsFile (settings));
    // The settings document nests the scene body under a snapshot node; its groups start with the
    // first strip and end with the two effects units.
    Tyx::AutoPtr<Tyx::XmlNode> root = readRoot (FolderList::pathOf (settings));
    ASSERT_TRUE (root);
    const Tyx::XmlNode* snapshot = MixerDocuments::firstChild (*root, MixerDocuments::kSnapshot);
    ASSERT_NE (snapshot, nullptr);
    const Tyx::XmlNode* body = MixerDocuments::firstChild (*snapshot, MixerDocuments::kGroupParent);
    ASSERT_NE (body, nullptr);
    const std::vector<std::string> groups = childNames (*body, MixerDocuments::kGroup);
    ASSERT_GE (groups.size (), 3u);
    EXPECT_EQ (groups.front (), "in0,0");
    EXPECT_EQ (std::vector<std::string> (groups.end () - 2, groups.end ()), (std::vector<std::string> {"fx a", "fx b"}));

    // The device is reset and the mixer loads its settings: the device then holds the strips' values.
    mixer->onBusChange (kChangeDevices);
    IDevice* device = mixer->getDevice ();
    for (size_t i = 0; i < std::size (changes); i++)
    {
        SCOPED_TRACE (changes[i].name);
        // Both sides are compared as float, the type record.value is compared against.
        const float shown = float (changed[i]->getValue ().asDouble ());
        EXPECT_EQ (shown, float (changes[i].value));
        if (changes[i].strip < 0)
        {
            EffectsParamRecord record;
            // Effects parameters are looked up by unit index and the parameter's tag.
            record.unit = 0;
            record.paramID = changed[i]->getTag ();
            ASSERT_EQ (device->getProperty (&record, sizeof (record)), kStatusOk);
            EXPECT_EQ (record.value, shown);
        }
        else
        {
            ChannelComponent* strip = mixer->getChannel (changes[i].strip);
            ChannelParamRecord record;
            // Channel parameters are looked up by strip number, channel type and the id
            // ChannelComponent derives from the tag.
            record.number = strip->getNumber ();
            record.channelType = strip->getChannelType ();
            record.paramID = ChannelComponent::channelParamId (changed[i]->getTag ());
            ASSERT_EQ (device->getProperty (&record, sizeof (record)), kStatusOk);
            EXPECT_EQ (record.value, shown);
        }
    }
}

} // namespace Veltaron::Testing
