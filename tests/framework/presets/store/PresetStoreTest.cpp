#include "framework/presets/PresetStoreFixture.h"
#include "framework/presets/RecordingObjectStore.h"
#include "framework/presets/TestPreset.h"
#include "presets/datastore/DateStamp.h"
#include "presets/datastore/PresetDescriptor.h"
#include "presets/datastore/PresetLocation.h"
#include "presets/store/PresetStore.h"
#include "support/OutsideTool.h"
#include "support/Text.h"
#include "tyx/system/IFileSystem.h"

#include <gtest/gtest.h>

namespace Tyx {
namespace {

using Testing::TestPreset;
using Testing::utf8;

using Attributes_ = std::initializer_list<std::pair<const char*, Variant>>;

Variant text (const char* value)
{
    return Variant (Testing::fromUTF8 (value), true);
}

class PresetStoreTest : public Testing::PresetStoreFixture
{
protected:
    AutoPtr<TestPreset> preset (const char* title, const char* classID = "", const char* category = "")
    {
        return makeAuto<TestPreset> (title, Attributes_ {{"Document:Title", text (title)},
                                                         {"Class:ID", text (classID)},
                                                         {"Class:Category", text (category)}});
    }

    /// The titles of what a query of the prefix yields, in store order.
    std::string titlesBelow (PresetStore& store, const Url& folder)
    {
        auto iterator = adopt (store.queryUrlPrefix (folder));
        std::string result;
        while (iterator && !iterator->done ())
            if (auto* descriptor = static_cast<PresetDescriptor*> (iterator->next ()))
                result += (result.empty () ? "" : ",") + utf8 (descriptor->getTitle ());
        return result;
    }
};

TEST_F (PresetStoreTest, FindMatchesTheUrlTextWithItsParameters)
{
    PresetStore store (*dataStore);
    const Url plain = makeFile ("a.preset");
    Url withParameters (plain);
    withParameters.setParameterString (String ("index=1"));
    store.add (plain, *preset ("plain"));
    store.add (withParameters, *preset ("with"));
    EXPECT_EQ (dataStore->countQueued (), 0);       // written at once

    auto found = adopt (store.find (plain));
    ASSERT_TRUE (found);
    EXPECT_EQ (found->getTitle (), String ("plain"));
    found = adopt (store.find (withParameters));
    ASSERT_TRUE (found);
    EXPECT_EQ (found->getTitle (), String ("with"));
    Url other (plain);
    other.setParameterString (String ("index=2"));
    EXPECT_EQ (store.find (other), nullptr);
    EXPECT_EQ (store.find (fileUrl ("b.preset")), nullptr);

    // Add records the file's modification time as its stamp.
    FileInfo info;
    ASSERT_TRUE (GetFileSystem ()->getFileInfo (info, plain));
    found = adopt (store.find (plain));
    EXPECT_EQ (found->getModified (), makeDateStamp (info.modifiedTime));
}

TEST_F (PresetStoreTest, RemoveDropsTheRecordAndAnUnknownUrlDoesNothing)
{
    PresetStore store (*dataStore);
    const Url url = makeFile ("gone.preset");
    store.add (url, *preset ("gone"));
    store.remove (fileUrl ("unknown.preset"));
    EXPECT_TRUE (adopt (store.find (url)));
    store.remove (url);
    EXPECT_EQ (store.find (url), nullptr);
}

TEST_F (PresetStoreTest, APrefixIsALiteralFolderOfTheUrl)
{
    PresetStore store (*dataStore);
    const char* folders[] = {"My_Presets", "MyXPresets", "100%", "100x", "Presets", "Presets Backup", "Drums", "drums", "a\\b"};
    for (const char* folder : folders)
        store.add (makeFile (std::string (folder) + "/in " + folder + ".preset"), *preset (folder));
    store.add (makeFile ("Presets/Sub/deeper.preset"), *preset ("deeper"));

    struct Case { const char* folder; int32 type; const char* expected; };
    const Case cases[] = {
        {"My_Presets", IUrl::kFolder, "My_Presets"},
        {"MyXPresets", IUrl::kFolder, "MyXPresets"},
        {"100%", IUrl::kFolder, "100%"},
        {"Presets", IUrl::kFolder, "Presets,deeper"},
        {"Presets", IUrl::kFile, "Presets,deeper"},      // the final "/" is added
        {"Presets Backup", IUrl::kFolder, "Presets Backup"},
        {"Drums", IUrl::kFolder, "Drums"},
        {"drums", IUrl::kFolder, "drums"},
        {"a\\b", IUrl::kFolder, "a\\b"},
        {"Nothing", IUrl::kFolder, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.folder);
        EXPECT_EQ (titlesBelow (store, fileUrl (c.folder, c.type)), c.expected);
    }
}

TEST_F (PresetStoreTest, AnyFileNameRoundTripsAndRecordsOfBeforeStillRead)
{
    PresetStore store (*dataStore);
    struct NameCase { const char* folder; const char* file; };
    const NameCase cases[] = {
        {"what?", "is this?.preset"},   // "?" would start the parameters
        {"c#d", "sharp#.preset"},
        {"100%", "50%25.preset"},       // "%25" is a name's own text, not an escape
        {"a%3Fb", "%41%23.preset"},
        {"plain", "plain.preset"},
        {"non\xEF\xBF\xBE", "x\xEF\xBF\xBF.preset"},    // the noncharacters U+FFFE and U+FFFF are a name's too
    };
    for (const auto& c : cases)
        store.add (makeFile (std::string (c.folder) + "/" + c.file), *preset (c.file));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const Url url = fileUrl (std::string (c.folder) + "/" + c.file);
        auto found = adopt (store.find (url));
        ASSERT_TRUE (found);
        EXPECT_EQ (found->getUrl ().getPath (), url.getPath ());
        EXPECT_EQ (found->getUrl ().getParameterCount (), 0);
        EXPECT_EQ (titlesBelow (store, fileUrl (c.folder, IUrl::kFolder)), c.file);
    }

    // A record as it was written before the escaping: the url's plain text. It reads back as the same file.
    if (!Testing::isInstalled ("sqlite3"))
        GTEST_SKIP () << "sqlite3 is not installed";
    store.add (makeFile ("old#/x%41.preset"), *preset ("old"));
    String plain;
    fileUrl ("old#/x%41.preset").getUrl (plain, false);
    std::string output;
    dataStore = nullptr;
    ASSERT_EQ (Testing::runCommand ("sqlite3 " + Testing::shellQuoted (root + "/work/presets.db")
                                        + " \"UPDATE tyx_members SET value = '" + ascii (plain)
                                        + "' WHERE name = 'url' AND value LIKE '%old%23/x%2541.preset'; SELECT changes ()\"", output), 0)
        << output;
    EXPECT_EQ (output, "1\n");
    SetUpStoreAgain ();
    PresetStore again (*dataStore);
    auto old = adopt (again.find (fileUrl ("old#/x%41.preset")));
    ASSERT_TRUE (old);
    EXPECT_EQ (old->getUrl ().getPath (), fileUrl ("old#/x%41.preset").getPath ());
    EXPECT_EQ (titlesBelow (again, fileUrl ("old#", IUrl::kFolder)), "old");
}

TEST_F (PresetStoreTest, ARecordOfBeforeGivesWayToOneOfTheSameFileWrittenSince)
{
    if (!Testing::isInstalled ("sqlite3"))
        GTEST_SKIP () << "sqlite3 is not installed";
    {
        PresetStore store (*dataStore);
        store.add (makeFile ("old#/x%41.preset"), *preset ("now"));
    }
    dataStore = nullptr;
    // A copy of the record with the url's plain text, as a version before the escaping wrote it.
    String plain;
    fileUrl ("old#/x%41.preset").getUrl (plain, false);
    const std::string database = Testing::shellQuoted (root + "/work/presets.db");
    const std::string current = "(SELECT object FROM tyx_members"
                                " WHERE name = 'url' AND value LIKE '%old%23/x%2541.preset')";
    std::string output;
    ASSERT_EQ (Testing::runCommand ("sqlite3 " + database + " \"INSERT INTO tyx_objects (id, class)"
                                        " SELECT 1000, class FROM tyx_objects WHERE id = " + current + ";"
                                        " INSERT INTO tyx_members (object, name, value) SELECT 1000, name, CASE name"
                                        " WHEN 'url' THEN '" + ascii (plain) + "' WHEN 'title' THEN 'before' ELSE value END"
                                        " FROM tyx_members WHERE object = " + current + ";"
                                        " SELECT count (*) FROM tyx_members WHERE name = 'url'\"", output), 0)
        << output;
    ASSERT_EQ (output, "2\n");

    SetUpStoreAgain ();
    PresetStore again (*dataStore);
    EXPECT_EQ (titlesBelow (again, fileUrl ("old#", IUrl::kFolder)), "now");
    auto found = adopt (again.find (fileUrl ("old#/x%41.preset")));
    ASSERT_TRUE (found);
    EXPECT_EQ (utf8 (found->getTitle ()), "now");
    dataStore = nullptr;
    ASSERT_EQ (Testing::runCommand ("sqlite3 " + database + " \"SELECT count (*) FROM tyx_members WHERE name = 'url';"
                                        " SELECT count (*) FROM tyx_objects\"", output), 0)
        << output;
    EXPECT_EQ (output, "1\n1\n");
}

TEST_F (PresetStoreTest, ANameWhosePlainTextIsAnotherNamesStoredTextFindsOnlyItsOwnRecord)
{
    // The stored text of the first of each pair is the plain text of the second.
    struct PairCase { const char* first; const char* second; };
    const PairCase cases[] = {
        {"files/a%.preset", "files/a%25.preset"},
        {"files/b#.preset", "files/b%23.preset"},
        {"files/c?.preset", "files/c%3F.preset"},
        {"100%/in.preset", "100%25/in.preset"},
        {"x#/in.preset", "x%23/in.preset"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.second);
        std::filesystem::remove_all (root + "/work/tree");
        PresetStore store (*dataStore);
        const Url first = makeFile (c.first);
        const Url second = makeFile (c.second);
        store.add (first, *preset ("first"));
        store.add (second, *preset ("second"));
        for (const auto& [url, title] : {std::pair {first, "first"}, std::pair {second, "second"}})
        {
            auto found = adopt (store.find (url));
            ASSERT_TRUE (found);
            EXPECT_EQ (utf8 (found->getTitle ()), title);
            Url folder (url);
            folder.ascend ();
            EXPECT_EQ (titlesBelow (store, folder), std::string (c.first).substr (0, 6) == "files/" ? "first,second" : title);
        }
        store.remove (second);
        auto kept = adopt (store.find (first));
        ASSERT_TRUE (kept);
        EXPECT_EQ (utf8 (kept->getTitle ()), "first");
        store.remove (first);
        EXPECT_EQ (store.find (first), nullptr);
    }
}

TEST_F (PresetStoreTest, AnInsertOfARecordedUrlTakesTheRecordsPlace)
{
    const Url url = makeFile ("twice.preset");
    auto record = [&] (const char* title) {
        auto descriptor = makeAuto<PresetDescriptor> ();
        descriptor->setUrl (url);
        descriptor->setTitle (String (title));
        dataStore->add (descriptor);
        return descriptor;
    };
    auto copies = [&] {
        std::string titles;
        auto iterator = adopt (dataStore->query (PresetDescriptor::metaClass, nullptr));
        while (iterator && !iterator->done ())
            if (auto* descriptor = static_cast<PresetDescriptor*> (iterator->next ()))
                titles += (titles.empty () ? "" : ",") + utf8 (descriptor->getTitle ());
        return titles;
    };
    record ("first");
    record ("second");              // in the same transaction
    ASSERT_TRUE (dataStore->flush (true));
    EXPECT_EQ (copies (), "second");
    auto third = record ("third");  // in a later one
    auto location = makeAuto<PresetLocation> ();
    location->setUrl (url);         // a record of another class is no copy
    dataStore->add (location);
    ASSERT_TRUE (dataStore->flush (true));
    EXPECT_EQ (copies (), "third");
    EXPECT_NE (third->getStoreID (), 0);
    int locations = 0;
    auto iterator = adopt (dataStore->query (PresetLocation::metaClass, nullptr));
    while (iterator && !iterator->done ())
        locations += iterator->next () ? 1 : 0;
    EXPECT_EQ (locations, 1);

    // The record that took the place is the one an update or removal reaches.
    third->setTitle (String ("third, renamed"));
    dataStore->update (third);
    ASSERT_TRUE (dataStore->flush (true));
    EXPECT_EQ (copies (), "third, renamed");
}

TEST_F (PresetStoreTest, CategoriesAreClassIDsFirstThenTheCategoriesOfTheOthers)
{
    PresetStore store (*dataStore);
    store.add (makeFile ("1.preset"), *preset ("one", "{X}", "Synth"));
    store.add (makeFile ("2.preset"), *preset ("two", "", "Drums"));
    store.add (makeFile ("3.preset"), *preset ("three", "", "Bass"));
    store.add (makeFile ("4.preset"), *preset ("four", "{Y}", "Drums"));
    store.add (makeFile ("5.preset"), *preset ("five", "{X}", ""));
    store.add (makeFile ("6.preset"), *preset ("six", "", "Drums"));
    store.loadCategories ();
    EXPECT_EQ (ascii (store.getCategories ().join (String (","))), "{X},{Y},Drums,Bass");

    // A new store reads them at once; a copy shares the data store and copies the list.
    PresetStore second (*dataStore);
    EXPECT_EQ (second.getCategories ().count (), 4);
    PresetStore copy (second);
    EXPECT_EQ (&copy.getDataStore (), dataStore.get ());
    EXPECT_EQ (ascii (copy.getCategories ().join (String (","))), "{X},{Y},Drums,Bass");
}

class PresetStoreUpdateTest : public Testing::RecordingStoreTest
{
};

TEST_F (PresetStoreUpdateTest, AnUnchangedFileIsNotWrittenAndATouchedOneIs)
{
    auto dataStore = makeAuto<DataStore> ();
    const std::string path = root + "/work/Pad.preset";
    std::ofstream (path) << "preset";
    const timeval times[2] = {{1700000000, 0}, {1700000000, 0}};
    ASSERT_EQ (utimes (path.c_str (), times), 0);
    Url url;
    url.fromPOSIXPath (path.c_str (), IUrl::kFile);
    FileInfo info;
    ASSERT_TRUE (GetFileSystem ()->getFileInfo (info, url));

    auto recorded = makeAuto<PresetDescriptor> ();
    recorded->setTitle (String ("Pad"));
    recorded->setUrl (url);
    recorded->setModified (makeDateStamp (info.modifiedTime));
    recorded->setStoreReference (nullptr, 7);
    recorder ().answer.push_back (AutoPtr<IUnknown> ().share (recorded->asUnknown ()));

    PresetStore store (*dataStore);
    auto pad = makeAuto<TestPreset> ("Pad", Attributes_ {{"Document:Title", text ("Pad")}});
    recorder ().events.clear ();
    store.update (url, *pad);
    EXPECT_EQ (recorder ().count ("query PresetDescriptor"), 1);
    EXPECT_EQ (recorder ().count ("begin"), 0);
    EXPECT_EQ (dataStore->countQueued (), 0);
    EXPECT_EQ (pad->writes, 0);

    const timeval later[2] = {{1700000100, 0}, {1700000100, 0}};
    ASSERT_EQ (utimes (path.c_str (), later), 0);
    store.update (url, *pad);
    EXPECT_EQ (pad->writes, 1);
    const std::vector<std::string> tail (recorder ().events.end () - 3, recorder ().events.end ());
    EXPECT_EQ (tail, (std::vector<std::string> {"begin", "update Pad #7", "commit"}));

    // A file without a record is added.
    recorder ().answer.clear ();
    store.update (url, *pad);
    EXPECT_EQ (recorder ().events.end ()[-2], "insert Pad #1");
}

} // namespace
} // namespace Tyx
