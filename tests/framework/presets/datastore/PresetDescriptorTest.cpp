/*
 * Checks that a preset descriptor survives a round trip through the data store and hands its
 * contents back to a preset. In each round trip, assign fills a descriptor from a preset, the
 * descriptor is added to the fixture's dataStore and flushed, and readBack finds it again by URL
 * through a new PresetStore. attach then copies the descriptor's meta information and title into
 * another preset. One test edits the SQLite file directly with the sqlite3 tool, so it drops the
 * fixture's store first and reopens it afterwards. The last test checks what a location and a
 * clone keep and share.
 */
#include "framework/presets/PresetStoreFixture.h"
#include "framework/presets/TestPreset.h"
#include "presets/datastore/DateStamp.h"
#include "presets/datastore/PresetDescriptor.h"
#include "presets/datastore/PresetLocation.h"
#include "support/OutsideTool.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Tyx {
namespace {

using Testing::TestPreset;

class PresetDescriptorTest : public Testing::PresetStoreFixture
{
protected:
    // Builds a fresh PresetStore over the current dataStore on each call, so it also works after
    // the store has been reopened. The result is null when no record matches the URL; adopt takes
    // over the reference that find returns.
    AutoPtr<PresetDescriptor> readBack (const IUrl& url)
    {
        PresetStore store (*dataStore);
        return adopt (store.find (url));
    }

    void sql (const std::string& statement)
    {
        std::string output;
        // The statement is wrapped in double quotes for the shell, so it must not contain any
        // itself. A failing ASSERT here returns from sql only, not from the calling test, and the
        // tool's output is printed with the failure.
        ASSERT_EQ (Testing::runCommand ("sqlite3 '" + root + "/work/presets.db' \"" + statement + "\"", output), 0) << output;
    }
};

TEST_F (PresetDescriptorTest, EveryMemberComesBackFromTheStore)
{
    // Class:ID is given as the integer 12 but is expected back as the text "12" below, so the
    // descriptor turns a non-string ID into text.
    auto preset = makeAuto<TestPreset> ("Lead", std::initializer_list<std::pair<const char*, Variant>> {
        {"Document:Title", Variant (String ("Bright Lead"), true)},
        {"Class:Category", Variant (String ("Synth"), true)},
        {"Class:ID", Variant (static_cast<int64> (12))},
        {"Document:Creator", Variant (String ("someone"), true)},
        {"Document:Generator", Variant (String ("Orvantix YVM/1.0"), true)},
        {"Preset:SubFolder", Variant (String ("Vendor/Synth"), true)},
    });
    DateTime modified;
    // The comma expression sets four fields and leaves the rest at their defaults; after the round
    // trip the value is compared through makeDateStamp, not as a DateTime.
    modified.year = 2025, modified.month = 6, modified.day = 7, modified.hour = 8;
    const Url url = fileUrl ("Vendor/Synth/Lead.preset");
    auto descriptor = makeAuto<PresetDescriptor> ();
    descriptor->assign (*preset, url, modified);
    // assign writes the preset into the descriptor's data stream exactly once.
    EXPECT_EQ (preset->writes, 1);
    ASSERT_TRUE (descriptor->peekData ());
    // The size is kept so that the stored stream can be compared byte for byte after it is read
    // back.
    const uint32 written = descriptor->peekData ()->getSize ();
    EXPECT_GT (written, 0u);
    dataStore->add (descriptor);
    // The record has to be written out before readBack opens a new PresetStore over it.
    EXPECT_TRUE (dataStore->flush (true));

    auto back = readBack (url);
    ASSERT_TRUE (back);
    EXPECT_TRUE (back->getUrl ().isEqualUrl (url, true));
    EXPECT_EQ (back->getTitle (), String ("Bright Lead"));
    EXPECT_EQ (back->getCategory (), String ("Synth"));
    EXPECT_EQ (back->getClassID (), String ("12"));
    EXPECT_EQ (back->getCreator (), String ("someone"));
    EXPECT_EQ (back->getGenerator (), String ("Orvantix YVM/1.0"));
    EXPECT_EQ (back->getSubFolder (), String ("Vendor/Synth"));
    EXPECT_EQ (back->getModified (), makeDateStamp (modified));
    ASSERT_TRUE (back->peekData ());
    ASSERT_EQ (back->peekData ()->getSize (), written);
    EXPECT_EQ (std::memcmp (back->peekData ()->getBuffer (), descriptor->peekData ()->getBuffer (), written), 0);

    // What the descriptor held comes back into a preset: its meta information and the title as its name.
    auto opened = makeAuto<TestPreset> ("file name", std::initializer_list<std::pair<const char*, Variant>> {});
    back->attach (*opened);
    EXPECT_EQ (opened->getName (), String ("Bright Lead"));
    String text;
    Variant creator;
    ASSERT_TRUE (opened->meta->getAttribute (creator, "Document:Creator"));
    creator.toString (text);
    EXPECT_EQ (text, String ("someone"));
}

TEST_F (PresetDescriptorTest, MissingMetaAndValuesOfOtherKindsReadAsEmpty)
{
    // This test needs the command-line tool to rewrite rows, so it is skipped where the tool is
    // absent.
    if (!Testing::isInstalled ("sqlite3"))
        GTEST_SKIP () << "sqlite3 is not installed";
    // The empty list gives a preset with no meta entries, and every getter on its descriptor is
    // expected to return empty text.
    auto bare = makeAuto<TestPreset> ("Bare", std::initializer_list<std::pair<const char*, Variant>> {}, false);
    auto descriptor = makeAuto<PresetDescriptor> ();
    descriptor->assign (*bare, fileUrl ("Bare.preset"), DateTime ());
    EXPECT_TRUE (descriptor->getTitle ().isEmpty ());
    EXPECT_TRUE (descriptor->getCategory ().isEmpty () && descriptor->getClassID ().isEmpty ());
    EXPECT_TRUE (descriptor->getCreator ().isEmpty () && descriptor->getGenerator ().isEmpty ());
    EXPECT_TRUE (descriptor->getSubFolder ().isEmpty ());

    auto preset = makeAuto<TestPreset> ("Kick", std::initializer_list<std::pair<const char*, Variant>> {
        {"Class:Category", Variant (String ("Drums"), true)}});
    auto stored = makeAuto<PresetDescriptor> ();
    stored->assign (*preset, fileUrl ("Kick.preset"), DateTime ());
    dataStore->add (stored);
    EXPECT_TRUE (dataStore->flush (true));
    // The store is released before the file is edited outside it and reopened afterwards, so the
    // read below sees the edited rows.
    dataStore = nullptr;
    // The category now holds the integer 5, which is not a string, and the data is NULL; the test
    // expects both to read as empty rather than fail.
    sql ("UPDATE tyx_members SET value = 5 WHERE name = 'category'; UPDATE tyx_members SET value = NULL WHERE name = 'data'");
    SetUpStoreAgain ();

    auto back = readBack (fileUrl ("Kick.preset"));
    ASSERT_TRUE (back);
    EXPECT_TRUE (back->getCategory ().isEmpty ());
    EXPECT_EQ (back->peekData (), nullptr);
    // With no stored data, getData makes an empty stream and keeps it, so a second call returns
    // the same pointer.
    IMemoryStream* made = back->getData ();
    ASSERT_TRUE (made);
    EXPECT_EQ (made->getSize (), 0u);
    EXPECT_EQ (back->getData (), made);        // kept
}

TEST_F (PresetDescriptorTest, AttachSetsTheSubFolderOnlyWhenThereIsOne)
{
    struct Case { const char* subFolder; const char* expected; };
    // A non-empty subfolder replaces the opened preset's own "mine"; an empty one leaves "mine" in
    // place.
    for (const Case& c : {Case {"Drums", "Drums"}, Case {"", "mine"}})
    {
        SCOPED_TRACE (c.subFolder);
        // A preset that writes nothing, so the descriptor's stream gives the opened preset nothing back.
        auto source = makeAuto<TestPreset> ("Source", std::initializer_list<std::pair<const char*, Variant>> {
            {"Preset:SubFolder", Variant (String (c.subFolder), true)}});
        source->writeEnabled = false;
        auto descriptor = makeAuto<PresetDescriptor> ();
        descriptor->assign (*source, fileUrl ("x.preset"), DateTime ());

        auto opened = makeAuto<TestPreset> ("Opened", std::initializer_list<std::pair<const char*, Variant>> {
            {"Preset:SubFolder", Variant (String ("mine"), true)}});
        descriptor->attach (*opened);
        Variant value;
        ASSERT_TRUE (opened->meta->getAttribute (value, "Preset:SubFolder"));
        String text;
        value.toString (text);
        EXPECT_EQ (text, String (c.expected));
    }
}

TEST_F (PresetDescriptorTest, ALocationKeepsNoStateAndCopiesShare)
{
    auto location = makeAuto<PresetLocation> ();
    location->setUrl (fileUrl ("", IUrl::kFolder));
    // The two flags combine to 3, and the clone carries that value. The record read back from the
    // store has state 0, so the state is not stored.
    location->setState (PresetLocation::kNew | PresetLocation::kGone);
    AutoPtr<Object> copy (location->clone ());
    EXPECT_EQ (static_cast<PresetLocation*> (copy.get ())->getState (), 3);
    dataStore->add (location);
    EXPECT_TRUE (dataStore->flush (true));

    auto iterator = adopt (dataStore->query (PresetLocation::metaClass, nullptr));
    ASSERT_TRUE (iterator);
    auto* back = static_cast<PresetLocation*> (iterator->next ());
    ASSERT_TRUE (back);
    EXPECT_EQ (back->getState (), 0);
    EXPECT_TRUE (back->getUrl ().isEqualUrl (location->getUrl (), true));
    // The folder type of the URL is stored along with the address.
    EXPECT_EQ (back->getUrl ().getType (), IUrl::kFolder);

    auto preset = makeAuto<TestPreset> ("P", std::initializer_list<std::pair<const char*, Variant>> {});
    auto descriptor = makeAuto<PresetDescriptor> ();
    descriptor->assign (*preset, fileUrl ("P.preset"), DateTime ());
    dataStore->add (descriptor);
    EXPECT_TRUE (dataStore->flush (true));
    // The clone shares the data stream object, the store ID and the store reference rather than
    // getting new ones.
    AutoPtr<Object> twin (descriptor->clone ());
    auto* other = static_cast<PresetDescriptor*> (twin.get ());
    EXPECT_EQ (other->peekData (), descriptor->peekData ());
    EXPECT_EQ (other->getStoreID (), descriptor->getStoreID ());
    EXPECT_EQ (other->getStoreReference (), descriptor->getStoreReference ());
    // Releasing the original leaves the clone's stream intact, as checked below.
    descriptor = nullptr;
    ASSERT_TRUE (other->peekData ());
    EXPECT_GT (other->peekData ()->getSize (), 0u);       // the shared stream lives on with the copy
}

} // namespace
} // namespace Tyx
