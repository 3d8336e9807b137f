/*
 * Tests the preset store on top of the data store that the fixture sets up. The tests cover url
 * lookups with and without parameters, removal, prefix queries that take folder names literally,
 * queries outside a set of folders, names with any characters, and the categories list. Several
 * tests close the data store by setting it to null, edit its SQLite file with the sqlite3 command
 * to look like an older file, then reopen it with SetUpStoreAgain. That order is needed because a
 * PresetStore made before the reopen would see the old data store. A second fixture uses a
 * recording object store to check when update writes a file.
 */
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

#include <set>
#include <string>
#include <vector>

namespace Tyx {
namespace {

using Testing::TestPreset;
using Testing::utf8;

using Attributes_ = std::initializer_list<std::pair<const char*, Variant>>;

// Wraps UTF-8 text in a Variant so it can serve as a preset attribute value below.
Variant text (const char* value)
{
    return Variant (Testing::fromUTF8 (value), true);
}

// Adds helpers that make presets and that read or rewrite the store's SQLite file at root +
// "/work/presets.db" directly. The preset files live below root + "/work/tree/".
class PresetStoreTest : public Testing::PresetStoreFixture
{
protected:
    // The class ID and category default to empty, and the categories test relies on an empty class
    // ID to leave a preset out of the class IDs.
    AutoPtr<TestPreset> preset (const char* title, const char* classID = "", const char* category = "")
    {
        return makeAuto<TestPreset> (title, Attributes_ {{"Document:Title", text (title)},
                                                         {"Class:ID", text (classID)},
                                                         {"Class:Category", text (category)}});
    }

    /// Runs SQL on the store's file with the sqlite3 command (the data store closed meanwhile); its output.
    std::string sql (const std::string& statements)
    {
        // A nonzero exit fails the current test but still returns the output. sqlite3 prints one
        // row per line, which is why the expected results below end in "\n".
        std::string output;
        // Both the file path and the statements are shell-quoted, so spaces, quotes or "%" in
        // either reach sqlite3 unchanged.
        EXPECT_EQ (Testing::runCommand ("sqlite3 " + Testing::shellQuoted (root + "/work/presets.db") + " "
                                            + Testing::shellQuoted (statements), output), 0)
            << output;
        return output;
    }

    // Makes an SQL string literal by doubling each single quote, e.g. it's becomes 'it''s'.
    static std::string quoted (const std::string& text)
    {
        std::string out = "'";
        for (char c : text)
            out += c == '\'' ? std::string ("''") : std::string (1, c);
        return out + "'";
    }

    /// Writes the urls' plain texts in their records, as a version before the escaping wrote them (all in one
    /// statement: one's plain text may be another's stored text).
    void writePlainTexts (const std::vector<Url>& urls)
    {
        // All urls go into one UPDATE with a CASE on the old value, so every record's new value is
        // chosen from its value before the statement. With one UPDATE per url, a record that an
        // earlier statement had just given a plain text equal to a later url's stored text would
        // be rewritten a second time.
        std::string cases, stored;
        for (const Url& url : urls)
        {
            String plain;
            // The test uses the text that getUrl gives with false as the form a version before the
            // escaping wrote.
            url.getUrl (plain, false);
            // The WHEN clause matches the text the store keeps now, as makeStoredUrl gives it.
            const std::string text = quoted (utf8 (DataItem::makeStoredUrl (url)));
            cases += " WHEN " + text + " THEN " + quoted (utf8 (plain));
            // The IN list limits the update to these records, so records with other url texts keep
            // their values.
            stored += (stored.empty () ? "" : ", ") + text;
        }
        // changes () must equal the number of urls, so each stored text matched exactly one
        // record; two urls yield "2\n".
        EXPECT_EQ (sql ("UPDATE tyx_members SET value = CASE value" + cases + " END WHERE name = 'url' AND value IN ("
                        + stored + "); SELECT changes ();"),
                   std::to_string (urls.size ()) + "\n");
    }

    /// Makes the file a store of before the escaping: the urls' plain texts, and no version of the url texts.
    void makeStoreOfBefore (const std::vector<Url>& urls)
    {
        writePlainTexts (urls);
        forgetUrlTextVersions ();
    }

    /// Takes the versions of the url texts out, and their class, as the file of a version that kept none.
    void forgetUrlTextVersions ()
    {
        // Members are deleted first, while their objects' ids can still be selected. Deleting the
        // objects first would leave the subquery empty and their members behind.
        sql ("DELETE FROM tyx_members WHERE object IN (SELECT id FROM tyx_objects WHERE class = 'UrlTextVersion');"
             " DELETE FROM tyx_objects WHERE class = 'UrlTextVersion';"
             " DELETE FROM tyx_classes WHERE name = 'UrlTextVersion';");
    }

    /// The url texts of the records below the tree, in order.
    std::string storedTexts ()
    {
        const std::string prefix = "file://" + root + "/work/tree/";
        std::string texts = sql ("SELECT value FROM tyx_members WHERE name = 'url' AND value LIKE "
                                 + quoted (prefix + "%") + " ORDER BY value;");
        for (size_t at; (at = texts.find (prefix)) != std::string::npos;)
            texts.erase (at, prefix.size ());
        return texts;
    }

    // The file's full bytes, compared before and after a restart to show that the restart wrote
    // nothing.
    std::string databaseBytes () const
    {
        std::ifstream file (root + "/work/presets.db", std::ios::binary);
        return std::string (std::istreambuf_iterator<char> (file), {});
    }

    /// The titles of what a query of the prefix yields, in store order.
    std::string titlesBelow (PresetStore& store, const Url& folder)
    {
        // A null iterator or no match both give the empty string, and null items are skipped.
        // Titles are joined with commas in the order the query yields them.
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
    // Nothing is queued after add, so add writes to the data store at once.
    EXPECT_EQ (dataStore->countQueued (), 0);       // written at once

    auto found = adopt (store.find (plain));
    ASSERT_TRUE (found);
    EXPECT_EQ (found->getTitle (), String ("plain"));
    found = adopt (store.find (withParameters));
    ASSERT_TRUE (found);
    EXPECT_EQ (found->getTitle (), String ("with"));
    Url other (plain);
    other.setParameterString (String ("index=2"));
    // A url that differs only in its parameter string matches neither record.
    EXPECT_EQ (store.find (other), nullptr);
    EXPECT_EQ (store.find (fileUrl ("b.preset")), nullptr);

    // Add records the file's modification time as its stamp.
    FileInfo info;
    ASSERT_TRUE (GetFileSystem ()->getFileInfo (info, plain));
    found = adopt (store.find (plain));
    EXPECT_EQ (found->getModified (), makeDateStamp (info.modifiedTime));
}

// Removing a url that has no record must leave the other records in place.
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
    // The names include the LIKE wildcards "_" and "%", a backslash, a space, and a case pair.
    // Each must match only itself: "My_Presets" must not match "MyXPresets", "100%" not "100x",
    // "Presets" not "Presets Backup", and "Drums" not "drums".
    const char* folders[] = {"My_Presets", "MyXPresets", "100%", "100x", "Presets", "Presets Backup", "Drums", "drums", "a\\b"};
    for (const char* folder : folders)
        store.add (makeFile (std::string (folder) + "/in " + folder + ".preset"), *preset (folder));
    // A record in a subfolder, so a prefix query is shown to reach every depth below the folder.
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
        // "Nothing" has no records, so its query yields the empty string.
        EXPECT_EQ (titlesBelow (store, fileUrl (c.folder, c.type)), c.expected);
    }
}

TEST_F (PresetStoreTest, OutsideTheFoldersIsBelowNoneOfThem)
{
    PresetStore store (*dataStore);
    store.add (makeFile ("Presets/a.preset"), *preset ("a"));
    store.add (makeFile ("Presets/Sub/b.preset"), *preset ("b"));
    store.add (makeFile ("Presets Backup/c.preset"), *preset ("c"));
    store.add (makeFile ("100%/d.preset"), *preset ("d"));
    store.add (makeFile ("100x/e.preset"), *preset ("e"));

    // Far more folders than an expression may nest deep when each took one more level.
    std::vector<std::string> many;
    // 200 empty folders plus "100%", so only d may drop out. A query that nested one expression
    // per folder would be far deeper than this.
    for (int i = 0; i < 200; i++)
        many.push_back ("empty" + std::to_string (i));
    many.push_back ("100%");

    struct OutsideCase { const char* name; std::vector<std::string> folders; std::set<std::string> expected; };
    const OutsideCase cases[] = {
        {"no folder", {}, {"a", "b", "c", "d", "e"}},
        {"one", {"Presets"}, {"c", "d", "e"}},
        {"one nested in another", {"Presets", "Presets/Sub"}, {"c", "d", "e"}},
        {"the nested one alone", {"Presets/Sub"}, {"a", "c", "d", "e"}},
        {"three", {"Presets Backup", "100x", "Presets"}, {"d"}},
        {"many", many, {"a", "b", "c", "e"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<Url> urls;
        for (const std::string& folder : c.folders)
            urls.push_back (fileUrl (folder, IUrl::kFolder));
        // folders holds pointers into urls, so urls must stay alive while the query runs; both
        // last for one case.
        std::vector<const IUrl*> folders;
        for (const Url& url : urls)
            folders.push_back (&url);
        auto iterator = adopt (store.queryOutside (folders));
        ASSERT_TRUE (iterator);
        std::set<std::string> titles;
        while (!iterator->done ())
            if (auto* descriptor = static_cast<PresetDescriptor*> (iterator->next ()))
                titles.insert (utf8 (descriptor->getTitle ()));
        // Compared as a set, because the query's order is not part of what is checked.
        EXPECT_EQ (titles, c.expected);
    }
}

// Names with "?", "#", "%" escapes and Unicode noncharacters must come back unchanged from find
// and from a folder query.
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
        // The path matches and there are no parameters, so a "?" in a name was not read as the
        // start of parameters.
        EXPECT_EQ (found->getUrl ().getPath (), url.getPath ());
        EXPECT_EQ (found->getUrl ().getParameterCount (), 0);
        // Each folder holds one file, so its query yields exactly that file's title.
        EXPECT_EQ (titlesBelow (store, fileUrl (c.folder, IUrl::kFolder)), c.file);
    }

    // Records as a version before the escaping wrote them (the urls' plain texts), in a store that keeps no version
    // of its url texts; those above stay as the last version wrote them: escaped, in a store without a version.
    if (!Testing::isInstalled ("sqlite3"))
        GTEST_SKIP () << "sqlite3 is not installed";
    // These records are added with today's escaping and then rewritten into their plain texts.
    const char* before[] = {
        "old#/x%41.preset",
        "q/c?.preset",          // no "%" in its plain text
        "pair/a%.preset",       // the stored text of the first is the plain text of the second
        "pair/a%25.preset",
    };
    std::vector<Url> old;
    for (const char* file : before)
    {
        store.add (makeFile (file), *preset (file));
        old.push_back (fileUrl (file));
    }
    // Closes the data store so that sqlite3 edits a file that nothing else holds open.
    dataStore = nullptr;
    makeStoreOfBefore (old);
    SetUpStoreAgain ();
    PresetStore again (*dataStore);
    for (const char* file : before)
    {
        SCOPED_TRACE (file);
        auto found = adopt (again.find (fileUrl (file)));
        ASSERT_TRUE (found);
        EXPECT_EQ (utf8 (found->getTitle ()), file);
        EXPECT_EQ (found->getUrl ().getPath (), fileUrl (file).getPath ());
    }
    // The "old#" folder query finds its record even though that record was read from its plain
    // text.
    EXPECT_EQ (titlesBelow (again, fileUrl ("old#", IUrl::kFolder)), "old#/x%41.preset");
    EXPECT_EQ (titlesBelow (again, fileUrl ("pair", IUrl::kFolder)), "pair/a%.preset,pair/a%25.preset");
    // The records from the first part, still escaped, also read in the store that now has no
    // version.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        auto found = adopt (again.find (fileUrl (std::string (c.folder) + "/" + c.file)));
        ASSERT_TRUE (found);
        EXPECT_EQ (utf8 (found->getTitle ()), c.file);
    }
}

// Each case builds a new file holding the plain text of "q/c?.preset". It sets the url-text
// version to none, 1 or 2, then checks whether find succeeds, whether a later add is written, and
// which texts the file holds afterwards.
TEST_F (PresetStoreTest, TheVersionOfTheStoreTellsHowItsUrlTextsRead)
{
    if (!Testing::isInstalled ("sqlite3"))
        GTEST_SKIP () << "sqlite3 is not installed";
    struct VersionCase
    {
        const char* name;
        const char* version;        ///< of the url texts, as the store keeps it; null: none
        bool found;
        bool written;               ///< a later record
        const char* texts;          ///< the url texts afterwards
    };
    // The same text in each: the plain text of "q/c?.preset", which a version before the escaping wrote.
    const VersionCase cases[] = {
        {"none: of before", nullptr, true, true, "q/c%3F.preset\nq/later.preset\n"},
        {"this version: read as it is", "1", false, true, "q/c?.preset\nq/later.preset\n"},
        {"a newer version: neither read nor written", "2", false, false, "q/c?.preset\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The file is removed each time, so every case starts from an empty store.
        dataStore = nullptr;
        std::filesystem::remove (root + "/work/presets.db");
        SetUpStoreAgain ();
        const Url url = makeFile ("q/c?.preset");
        // A temporary store writes the record and is destroyed at the end of the statement, before
        // the data store closes.
        PresetStore (*dataStore).add (url, *preset ("c"));
        dataStore = nullptr;
        writePlainTexts ({url});
        if (!c.version)
            forgetUrlTextVersions ();
        else
            EXPECT_EQ (sql ("UPDATE tyx_members SET value = " + std::string (c.version) + " WHERE name = 'version';"
                            " SELECT changes ();"), "3\n");     // one for each class
        SetUpStoreAgain ();
        ::testing::internal::CaptureStderr ();
        PresetStore store (*dataStore);
        auto found = adopt (store.find (url));
        store.add (makeFile ("q/later.preset"), *preset ("later"));
        const std::string errors = ::testing::internal::GetCapturedStderr ();
        // With no version, the plain text reads as before and is rewritten escaped. With version
        // 1, it is taken as an escaped text, so the "?" name is not found. With version 2, nothing
        // is read.
        EXPECT_EQ (found.get () != nullptr, c.found);
        dataStore = nullptr;
        EXPECT_EQ (storedTexts (), c.texts);
        // The message must appear exactly in the case where the later add is not written.
        EXPECT_EQ (errors.find ("newer version") != std::string::npos, !c.written) << errors;
    }
}

TEST_F (PresetStoreTest, ANameWhosePlainTextIsAnotherNamesStoredTextFindsOnlyItsOwnRecord)
{
    // The stored text of the first of each pair is the plain text of the second. Of before: both records as a
    // version before the escaping wrote them (plain texts, no version of the url texts in the store).
    struct PairCase { const char* first; const char* second; bool ofBefore; };
    const PairCase cases[] = {
        {"files/a%.preset", "files/a%25.preset", false},
        {"files/b#.preset", "files/b%23.preset", false},
        {"files/c?.preset", "files/c%3F.preset", false},
        {"100%/in.preset", "100%25/in.preset", false},
        {"x#/in.preset", "x%23/in.preset", false},
        {"files/a%.preset", "files/a%25.preset", true},
        {"files/c?.preset", "files/c%3F.preset", true},
        {"x#/in.preset", "x%23/in.preset", true},
    };
    // The cases with ofBefore need sqlite3, so they are skipped one by one; the other cases still
    // run.
    const bool canWriteBefore = Testing::isInstalled ("sqlite3");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.second) + (c.ofBefore ? " of before" : ""));
        if (c.ofBefore && !canWriteBefore)
            continue;
        // Only the tree is cleared, not the data store. Each case removes its two records at its
        // end, so the next case starts without them.
        std::filesystem::remove_all (root + "/work/tree");
        const Url first = makeFile (c.first);
        const Url second = makeFile (c.second);
        {
            PresetStore writer (*dataStore);
            writer.add (first, *preset ("first"));
            writer.add (second, *preset ("second"));
        }
        // The first record is closed and rewritten to plain texts, then the data store is opened
        // again.
        if (c.ofBefore)
        {
            dataStore = nullptr;
            makeStoreOfBefore ({first, second});
            SetUpStoreAgain ();
        }
        PresetStore store (*dataStore);
        for (const auto& [url, title] : {std::pair {first, "first"}, std::pair {second, "second"}})
        {
            auto found = adopt (store.find (url));
            ASSERT_TRUE (found);
            EXPECT_EQ (utf8 (found->getTitle ()), title);
            Url folder (url);
            folder.ascend ();
            // In the "files/" cases both records share a folder, so its query yields both titles.
            // In the others the pair lies in two folders (e.g. "100%" and "100%25"), and each
            // folder yields only its own record.
            EXPECT_EQ (titlesBelow (store, folder), std::string (c.first).substr (0, 6) == "files/" ? "first,second" : title);
        }
        // Removing the second record must not reach the first, even though the first's stored text
        // equals the second's plain text.
        store.remove (second);
        auto kept = adopt (store.find (first));
        ASSERT_TRUE (kept);
        EXPECT_EQ (utf8 (kept->getTitle ()), "first");
        store.remove (first);
        EXPECT_EQ (store.find (first), nullptr);
    }
}

TEST_F (PresetStoreTest, TheUrlTextsOfBeforeAndTheirVersionAreWrittenTogether)
{
    if (!Testing::isInstalled ("sqlite3"))
        GTEST_SKIP () << "sqlite3 is not installed";
    const Url percent = makeFile ("pair/a%.preset");
    const Url escaped = makeFile ("pair/a%25.preset");
    {
        PresetStore store (*dataStore);
        store.add (percent, *preset ("percent"));
        store.add (escaped, *preset ("escaped"));
    }
    dataStore = nullptr;
    makeStoreOfBefore ({percent, escaped});
    const std::string plainTexts = "pair/a%.preset\npair/a%25.preset\n";
    // ASSERT, because the steps after this one depend on the file holding the plain texts.
    ASSERT_EQ (storedTexts (), plainTexts);

    // The versions cannot be written: neither are the texts, and the store is not read meanwhile (its texts of
    // before would not match a lookup).
    sql ("CREATE TRIGGER refuse_version BEFORE INSERT ON tyx_objects WHEN NEW.class = 'UrlTextVersion'"
         " BEGIN SELECT RAISE (ABORT, 'refused'); END;");
    // The trigger makes the version insert fail, so the rewrite of the texts has to fail with it.
    SetUpStoreAgain ();
    ::testing::internal::CaptureStderr ();
    {
        PresetStore store (*dataStore);
        // Neither record is found, because the texts of before would not match a lookup.
        EXPECT_EQ (store.find (percent), nullptr);
        EXPECT_EQ (store.find (escaped), nullptr);
    }
    const std::string errors = ::testing::internal::GetCapturedStderr ();
    EXPECT_NE (errors.find ("could not be written in the form of now"), std::string::npos) << errors;
    dataStore = nullptr;
    // The texts are unchanged and no version object exists: the texts and their versions were
    // written together or not at all.
    EXPECT_EQ (storedTexts (), plainTexts);
    EXPECT_EQ (sql ("SELECT count (*) FROM tyx_objects WHERE class = 'UrlTextVersion';"), "0\n");

    // Once they can, both go in; a later start finds the versions and writes nothing.
    sql ("DROP TRIGGER refuse_version;");
    SetUpStoreAgain ();
    {
        PresetStore store (*dataStore);
        for (const auto& [url, title] : {std::pair {percent, "percent"}, std::pair {escaped, "escaped"}})
        {
            auto found = adopt (store.find (url));
            ASSERT_TRUE (found);
            EXPECT_EQ (utf8 (found->getTitle ()), title);
        }
    }
    dataStore = nullptr;
    // Now escaped: "a%" became "a%25", and "a%25" became "a%2525".
    EXPECT_EQ (storedTexts (), "pair/a%25.preset\npair/a%2525.preset\n");
    // For each of the three classes, its version object's members appear as the class name and
    // then 1, in rowid order.
    EXPECT_EQ (sql ("SELECT m.value FROM tyx_members m JOIN tyx_objects o ON o.id = m.object"
                    " WHERE o.class = 'UrlTextVersion' ORDER BY m.rowid;"),
               "DataItem\n1\nPresetDescriptor\n1\nPresetLocation\n1\n");
    // The bytes before a third start. A find on that start must leave them unchanged.
    const std::string bytes = databaseBytes ();
    SetUpStoreAgain ();
    EXPECT_TRUE (adopt (PresetStore (*dataStore).find (percent)));
    dataStore = nullptr;
    EXPECT_EQ (databaseBytes (), bytes);
}

TEST_F (PresetStoreTest, AnInsertOfARecordedUrlTakesTheRecordsPlace)
{
    const Url url = makeFile ("twice.preset");
    // Adds a descriptor to the data store directly, without going through PresetStore, and returns
    // it so it can be updated later.
    auto record = [&] (const char* title) {
        auto descriptor = makeAuto<PresetDescriptor> ();
        descriptor->setUrl (url);
        descriptor->setTitle (String (title));
        dataStore->add (descriptor);
        return descriptor;
    };
    // The titles of every PresetDescriptor in the data store, joined with commas.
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
    // Only "second" remains, so a second insert of the same url in one transaction replaced the
    // first.
    EXPECT_EQ (copies (), "second");
    auto third = record ("third");  // in a later one
    auto location = makeAuto<PresetLocation> ();
    location->setUrl (url);         // a record of another class is no copy
    dataStore->add (location);
    ASSERT_TRUE (dataStore->flush (true));
    // "third" replaced "second" across transactions as well, and the PresetLocation with the same
    // url did not replace it.
    EXPECT_EQ (copies (), "third");
    // The replacing descriptor was given a store ID, so the update below reaches its record.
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

// Class IDs come first and each appears once. Synth is missing because its preset has a class ID,
// and Drums appears once although three presets carry it.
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
    // The second store was only constructed and never called loadCategories, yet it already holds
    // all four entries.
    EXPECT_EQ (second.getCategories ().count (), 4);
    PresetStore copy (second);
    // The copy refers to the same data store object, not a duplicate of it.
    EXPECT_EQ (&copy.getDataStore (), dataStore.get ());
    EXPECT_EQ (ascii (copy.getCategories ().join (String (","))), "{X},{Y},Drums,Bass");
}

// Uses the recording store: recorder ().events lists the calls that reach it, such as "query
// PresetDescriptor", "begin", "update Pad #7" and "commit", and recorder ().answer supplies what a
// query returns.
class PresetStoreUpdateTest : public Testing::RecordingStoreTest
{
};

TEST_F (PresetStoreUpdateTest, AnUnchangedFileIsNotWrittenAndATouchedOneIs)
{
    auto dataStore = makeAuto<DataStore> ();
    const std::string path = root + "/work/Pad.preset";
    std::ofstream (path) << "preset";
    // Access and modification times are both set to one fixed second, so the file's stamp is
    // known.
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
    // Store ID 7 is why the update event below reads "update Pad #7".
    recorded->setStoreReference (nullptr, 7);
    // The recorded descriptor is what the next query returns, as if the store already held a
    // record for this file.
    recorder ().answer.push_back (AutoPtr<IUnknown> ().share (recorded->asUnknown ()));

    PresetStore store (*dataStore);
    auto pad = makeAuto<TestPreset> ("Pad", Attributes_ {{"Document:Title", text ("Pad")}});
    // The events are cleared so the counts below see only the calls made by update.
    recorder ().events.clear ();
    // The stamps match, so update makes one query, starts no transaction, queues nothing and never
    // writes the preset.
    store.update (url, *pad);
    EXPECT_EQ (recorder ().count ("query PresetDescriptor"), 1);
    EXPECT_EQ (recorder ().count ("begin"), 0);
    EXPECT_EQ (dataStore->countQueued (), 0);
    EXPECT_EQ (pad->writes, 0);

    // Moving the time 100 seconds later makes the stamps differ, so the preset is written once, in
    // a begin, update, commit sequence.
    const timeval later[2] = {{1700000100, 0}, {1700000100, 0}};
    ASSERT_EQ (utimes (path.c_str (), later), 0);
    store.update (url, *pad);
    EXPECT_EQ (pad->writes, 1);
    const std::vector<std::string> tail (recorder ().events.end () - 3, recorder ().events.end ());
    EXPECT_EQ (tail, (std::vector<std::string> {"begin", "update Pad #7", "commit"}));

    // A file without a record is added.
    recorder ().answer.clear ();
    // With no answer queued, the query finds no record, so update inserts one instead.
    store.update (url, *pad);
    // rfind with position 0 returns 0 only when the event before last starts with "insert Pad #".
    EXPECT_EQ (recorder ().events.end ()[-2].rfind ("insert Pad #", 0), 0u) << recorder ().events.end ()[-2];
}

} // namespace
} // namespace Tyx
