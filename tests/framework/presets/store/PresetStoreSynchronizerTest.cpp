/*
 * Tests PresetStoreSynchronizer. A run asks each handler in the registry for its read locations
 * and keeps a PresetLocation record for each one. It walks a new location, compares a known one
 * with the files on disk, and adds, updates and removes the PresetDescriptor records in the data
 * store. FolderHandler supplies folders below the fixture's tree and counts how often each file is
 * opened, which the tests use to tell a fresh scan from a comparison. The fixture helpers read the
 * records back as paths relative to the tree. Some cases end a run early: progress objects cancel
 * it or kill the process, another sqlite3 process holds the store's file, or the run happens in a
 * forked child. These cases show that such a run leaves the store for the next run to complete.
 */
#include "presets/datastore/PresetDescriptor.h"
#include "presets/datastore/PresetLocation.h"
#include "presets/model/PresetHandler.h"
#include "presets/registry/PresetFileRegistry.h"
#include "presets/store/PresetStore.h"
#include "presets/store/PresetStoreSynchronizer.h"
#include "framework/presets/PresetStoreFixture.h"
#include "framework/presets/SqliteLocker.h"
#include "framework/presets/TestPreset.h"
#include "support/FileSizeLimit.h"
#include "support/Printers.h"
#include "support/QuietProgress.h"

#include "core/containers/Iterator.h"
#include "presets/datastore/StoreTransaction.h"
#include "tyx/core/filetypes/FileType.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <string>
#include <vector>

namespace Tyx::Testing {
namespace {

/// A handler of the type "syncpreset" with read locations of its own and, when given, its own sub folder rule;
/// every file it opens becomes a test preset titled after the file and counted by path.
class FolderHandler : public PresetHandler
{
public:
    // The default extension is "syncpreset"; a second handler can be given another extension and
    // share the same folders.
    FolderHandler (std::vector<Url> locations, const char* extension = "syncpreset")
    : locations (std::move (locations)), type ("Sync", extension)
    {}

    const FileType& getFileType () override { return type; }

    bool getReadLocation (IUrl& url, IAttributeList*, int32 index) override
    {
        // Any index outside the list answers false, which ends the caller's enumeration of the
        // locations.
        if (index < 0 || index >= static_cast<int32> (locations.size ()))
            return false;
        url.assign (locations[index]);
        return true;
    }

    bool getSubFolder (String& folder, IAttributeList*) override
    {
        // With no rule set, the handler gives no sub folder;
        // SubFoldersAreRelativeToTheHandlersRule sets one.
        if (!rule)
            return false;
        folder = rule;
        return true;
    }

    IPreset* openPreset (const IUrl& url) override
    {
        String name;
        url.getName (name, false);
        // Counted by POSIX path, which is the key that opens() looks up with the tree prefix.
        opens[utf8Path (url)]++;
        // The title is the file name without the extension. Every preset gets the category "Bass",
        // which the categories test expects.
        return new TestPreset ("", {{"Document:Title", Variant (name)}, {"Class:Category", Variant (String ("Bass"))}});
    }

    static std::string utf8Path (const IUrl& url)
    {
        // The buffer is zeroed and holds at most 1023 bytes of path plus the terminator.
        char path[1024] = {};
        url.toPOSIXPath (path, sizeof (path));
        return path;
    }

    std::vector<Url> locations;
    FileType type;
    const char* rule = nullptr;
    std::map<std::string, int> opens;
};

/// Cancels from its n-th cancel test on (1: the first); counts the steps it was shown.
class CancelAfter : public QuietProgress
{
public:
    // With n at 1, the first cancel test already cancels.
    explicit CancelAfter (int n) : n (n) {}
    void updateProgress (const ProgressState& state) override
    {
        updates++;
        // Every step shown carries no value, only the kNoValue flag.
        EXPECT_EQ (state.value, -1.);
        EXPECT_EQ (state.flags, ProgressState::kNoValue);
    }
    // Counting before the comparison makes the n-th call the first that answers true.
    bool isCanceled () override { return ++queries >= n; }

    int n;
    int queries = 0;
    int updates = 0;
};

/// Ends its process the moment the run asks it whether to go on: the first question comes once the locations
/// were compared and written, before the first of them is walked.
class KillAtFirstQuestion : public QuietProgress
{
public:
    // SIGKILL ends the process at once, with no flush and no destructors, so the store keeps only
    // what was already written; the return is never reached.
    bool isCanceled () override
    {
        ::raise (SIGKILL);
        return true;
    }
};

class PresetStoreSynchronizerTest : public PresetStoreFixture
{
protected:
    AutoPtr<PresetFileRegistry> registry;
    FolderHandler* handler = nullptr;

    void SetUp () override
    {
        PresetStoreFixture::SetUp ();
        std::filesystem::create_directories (root + "/work/tree/loc");
        registry = makeAuto<PresetFileRegistry> ();
        // The registry owns the handler. The raw pointer stays usable until terminate, and tests
        // that terminate replace it.
        handler = new FolderHandler ({fileUrl ("loc", IUrl::kFolder)});
        registry->addHandler (handler, false);
    }

    void TearDown () override
    {
        // Terminating gives the handlers back before the registry is released.
        if (registry)
            registry->terminate ();
        registry = nullptr;
        PresetStoreFixture::TearDown ();
    }

    void run (IProgressNotify* progress = nullptr, bool locationsOnly = false)
    {
        // Each run uses a new PresetStore and synchronizer on the same data store, like a fresh
        // start of the program.
        PresetStore store (*dataStore);
        PresetStoreSynchronizer synchronizer (store, *registry);
        synchronizer.run (progress, locationsOnly);
    }

    /// Every record's path below the tree, with its sub folder after a "|" when it has one.
    std::set<std::string> records ()
    {
        std::set<std::string> paths;
        AutoPtr<DataStore::QueryIterator> iterator = adopt (dataStore->query (PresetDescriptor::metaClass, nullptr));
        const std::string prefix = root + "/work/tree/";
        while (iterator && !iterator->done ())
            if (auto* descriptor = static_cast<PresetDescriptor*> (iterator->next ()))
            {
                std::string path = FolderHandler::utf8Path (descriptor->getUrl ());
                // Paths below the tree lose the prefix; any other path is kept whole.
                path = path.rfind (prefix, 0) == 0 ? path.substr (prefix.size ()) : path;
                // "|sub" is appended only for a record whose sub folder is not empty.
                if (!descriptor->getSubFolder ().isEmpty ())
                    path += "|" + ascii (descriptor->getSubFolder ());
                paths.insert (path);
            }
        return paths;
    }

    /// Every record's path below the tree, as often as it is recorded.
    std::multiset<std::string> recordCopies ()
    {
        std::multiset<std::string> paths;
        AutoPtr<DataStore::QueryIterator> iterator = adopt (dataStore->query (PresetDescriptor::metaClass, nullptr));
        while (iterator && !iterator->done ())
            if (auto* descriptor = static_cast<PresetDescriptor*> (iterator->next ()))
                paths.insert (FolderHandler::utf8Path (descriptor->getUrl ()).substr ((root + "/work/tree/").size ()));
        return paths;
    }

    int countLocations ()
    {
        int count = 0;
        AutoPtr<DataStore::QueryIterator> iterator = adopt (dataStore->query (PresetLocation::metaClass, nullptr));
        while (iterator && !iterator->done ())
            count += iterator->next () ? 1 : 0;
        return count;
    }

    // The map's operator[] gives 0 for a file that was never opened.
    int opens (const std::string& relative) { return handler->opens[root + "/work/tree/" + relative]; }

    /// The handler offers these folders below the tree from now on.
    void offer (const std::vector<const char*>& folders)
    {
        // Replaces the locations; the next run sees only these folders.
        handler->locations.clear ();
        for (const char* folder : folders)
            handler->locations.push_back (fileUrl (folder, IUrl::kFolder));
    }

    /// Every record's path below the tree with its use count.
    std::map<std::string, int32> useCounts ()
    {
        std::map<std::string, int32> counts;
        AutoPtr<DataStore::QueryIterator> iterator = adopt (dataStore->query (PresetDescriptor::metaClass, nullptr));
        while (iterator && !iterator->done ())
            if (auto* descriptor = static_cast<PresetDescriptor*> (iterator->next ()))
                counts[FolderHandler::utf8Path (descriptor->getUrl ()).substr ((root + "/work/tree/").size ())] = descriptor->getUseCount ();
        return counts;
    }

    /// Gives every record the use count and writes it.
    void setUseCounts (int32 count)
    {
        AutoPtr<DataStore::QueryIterator> iterator = adopt (dataStore->query (PresetDescriptor::metaClass, nullptr));
        ASSERT_TRUE (iterator);
        while (!iterator->done ())
            if (auto* descriptor = static_cast<PresetDescriptor*> (iterator->next ()))
            {
                descriptor->setUseCount (count);
                // Each descriptor is written back one by one, and the later flush commits them.
                dataStore->update (descriptor);
            }
        // The iterator is released before the flush.
        iterator = nullptr;
        ASSERT_TRUE (dataStore->flush (true));
    }

    std::string databaseBytes () const
    {
        std::ifstream file (root + "/work/presets.db", std::ios::binary);
        // The whole file as bytes, for a byte-by-byte comparison before and after a run.
        return std::string (std::istreambuf_iterator<char> (file), {});
    }
};

TEST_F (PresetStoreSynchronizerTest, FollowsAddedChangedRenamedAndDeletedFiles)
{
    makeFile ("loc/a.syncpreset");
    makeFile ("loc/sub/b.syncpreset");
    makeFile ("loc/notes.txt");
    // A known modification time, which is changed later so the next run sees a.syncpreset as
    // modified.
    setModified ("loc/a.syncpreset", 1700000000);

    run ();
    // notes.txt has another extension and is not recorded; b gets the sub folder "sub" below the
    // location.
    EXPECT_EQ (records (), (std::set<std::string> {"loc/a.syncpreset", "loc/sub/b.syncpreset|sub"}));
    EXPECT_EQ (countLocations (), 1);

    // Added, modified and renamed at once; the untouched file is not opened again.
    makeFile ("loc/c.syncpreset");
    // A new time marks a.syncpreset as changed, so the next run opens it again.
    setModified ("loc/a.syncpreset", 1700000100);
    std::filesystem::rename (root + "/work/tree/loc/sub/b.syncpreset", root + "/work/tree/loc/sub/b2.syncpreset");
    makeFile ("loc/sub/keep.syncpreset");
    run ();
    EXPECT_EQ (records (), (std::set<std::string> {"loc/a.syncpreset", "loc/c.syncpreset", "loc/sub/b2.syncpreset|sub",
                                                   "loc/sub/keep.syncpreset|sub"}));
    // Opened twice: once by the first run and once after the change of its time.
    EXPECT_EQ (opens ("loc/a.syncpreset"), 2);
    EXPECT_EQ (opens ("loc/c.syncpreset"), 1);
    // The renamed file counts as new and is opened once; the record under its old name is gone.
    EXPECT_EQ (opens ("loc/sub/b2.syncpreset"), 1);

    std::filesystem::remove (root + "/work/tree/loc/c.syncpreset");
    std::filesystem::remove_all (root + "/work/tree/loc/sub");
    run ();
    EXPECT_EQ (records (), (std::set<std::string> {"loc/a.syncpreset"}));
    // Its time has not changed since the second run, so the third one only compares it.
    EXPECT_EQ (opens ("loc/a.syncpreset"), 2) << "unchanged: not opened again";
    EXPECT_EQ (countLocations (), 1);
}

TEST_F (PresetStoreSynchronizerTest, AFileRecordedBeforeItsFoldersFirstScanIsRecordedOnce)
{
    // Opening a file of a preset folder records it (the preset manager does so) before any scan knew the folder.
    const Url opened = makeFile ("loc/opened.syncpreset");
    makeFile ("loc/other.syncpreset");
    {
        PresetStore store (*dataStore);
        AutoPtr<IPreset> preset = adopt (handler->openPreset (opened));
        // The file is recorded through the store directly, before any run knows its location.
        store.add (opened, *preset);
    }
    ASSERT_EQ (records ().size (), 1u);
    run ();
    EXPECT_EQ (records (), (std::set<std::string> {"loc/opened.syncpreset", "loc/other.syncpreset"}));
    AutoPtr<DataStore::QueryIterator> iterator = adopt (dataStore->query (PresetDescriptor::metaClass, nullptr));
    int rows = 0;
    while (iterator && !iterator->done ())
        rows += iterator->next () ? 1 : 0;
    // Rows are counted straight from the store, because the set from records() would hide a second
    // copy.
    EXPECT_EQ (rows, 2) << "no second record of the opened file";
}

TEST_F (PresetStoreSynchronizerTest, AFolderThatDiffersInLetterCaseIsAnotherFolder)
{
    makeFile ("loc/drums/kick.syncpreset");
    run ();
    ASSERT_EQ (records (), (std::set<std::string> {"loc/drums/kick.syncpreset|drums"}));

    // The rename changes only the letter case of the folder.
    std::filesystem::rename (root + "/work/tree/loc/drums", root + "/work/tree/loc/Drums");
    run ();
    // The old record is removed and a new one is made with the sub folder "Drums".
    EXPECT_EQ (records (), (std::set<std::string> {"loc/Drums/kick.syncpreset|Drums"}));
    EXPECT_EQ (opens ("loc/Drums/kick.syncpreset"), 1);
}

TEST_F (PresetStoreSynchronizerTest, ALocationOfTwoHandlersIsRecordedOnceAndAGoneOneLosesItsRecords)
{
    makeFile ("loc/a.syncpreset");
    makeFile ("other/b.syncpreset");
    // A second handler offers "loc" again next to "other"; the shared folder gets only one
    // location record, for 2 in all.
    registry->addHandler (new FolderHandler ({fileUrl ("loc", IUrl::kFolder), fileUrl ("other", IUrl::kFolder)}, "twopreset"), false);
    run ();
    EXPECT_EQ (countLocations (), 2);
    EXPECT_EQ (records (), (std::set<std::string> {"loc/a.syncpreset", "other/b.syncpreset"}));

    // Only the first handler stays: "other" is gone, and so are its records.
    registry->terminate ();
    // The registry is refilled with a new FolderHandler, so its open counts start at zero.
    handler = new FolderHandler ({fileUrl ("loc", IUrl::kFolder)});
    registry->addHandler (handler, false);
    run ();
    EXPECT_EQ (countLocations (), 1);
    EXPECT_EQ (records (), (std::set<std::string> {"loc/a.syncpreset"}));
    // The new handler opened nothing: "loc" was already known and was only compared.
    EXPECT_EQ (opens ("loc/a.syncpreset"), 0) << "a known location is compared, not scanned again";
}

TEST_F (PresetStoreSynchronizerTest, RecordsUnderNoOfferedLocationAreRemoved)
{
    // Records whose location left the store without them, as a failed flush of an earlier version left them; the
    // folder "newer" begins with the name of the offered "new" and is no part of it.
    for (int i = 0; i < 3; i++)
        makeFile ("old/a" + std::to_string (i) + ".syncpreset");
    makeFile ("newer/b.syncpreset");
    // Two locations, so that the records below both of them exist before their location records
    // are removed.
    offer ({"old", "newer"});
    run ();
    ASSERT_EQ (records ().size (), 4u);
    {
        AutoPtr<DataStore::QueryIterator> iterator = adopt (dataStore->query (PresetLocation::metaClass, nullptr));
        ASSERT_TRUE (iterator);
        // Every PresetLocation is removed and flushed, which leaves the descriptor records without
        // a location.
        while (!iterator->done ())
            if (auto* location = static_cast<PresetLocation*> (iterator->next ()))
                dataStore->remove (location);
        iterator = nullptr;
        ASSERT_TRUE (dataStore->flush (true));
    }
    ASSERT_EQ (countLocations (), 0);

    std::set<std::string> offered;
    for (int i = 0; i < 5; i++)
    {
        makeFile ("new/c" + std::to_string (i) + ".syncpreset");
        offered.insert ("new/c" + std::to_string (i) + ".syncpreset");
    }
    // Only "new" is offered. The records below "old" and "newer" belong to no offered location,
    // even though "newer" begins with "new".
    offer ({"new"});
    // The first run removes the stray records; the second shows the result holds.
    for (int i = 0; i < 2; i++)
    {
        run ();
        EXPECT_EQ (records (), offered);
        EXPECT_EQ (countLocations (), 1);
    }
}

TEST_F (PresetStoreSynchronizerTest, ANestedLocationKeepsItsRecordsWhenTheOtherGoes)
{
    struct NestedCase
    {
        const char* name;
        bool linked;        ///< "loc/inner" is a link to a folder beside "loc", which the outer walk never follows
        std::vector<const char*> after;
        std::vector<std::string> kept;
    };
    const std::vector<std::string> inner = {"loc/inner/b0.syncpreset", "loc/inner/b1.syncpreset", "loc/inner/b2.syncpreset"};
    const std::vector<std::string> both = {"loc/a0.syncpreset", "loc/a1.syncpreset", "loc/a2.syncpreset", inner[0], inner[1], inner[2]};
    const NestedCase cases[] = {
        {"the outer one gone", false, {"loc/inner"}, inner},
        {"the inner one gone", false, {"loc"}, both},
        {"both stay, the inner one a link", true, {"loc", "loc/inner"}, both},
    };
    for (int i = 0; i < 3; i++)
    {
        makeFile ("loc/a" + std::to_string (i) + ".syncpreset");
        makeFile ("innerTarget/b" + std::to_string (i) + ".syncpreset");
    }
    const std::string innerFolder = root + "/work/tree/loc/inner";
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The inner folder is rebuilt for each case, as a link or as a copy of "innerTarget".
        std::filesystem::remove_all (innerFolder);
        if (c.linked)
            std::filesystem::create_directory_symlink (root + "/work/tree/innerTarget", innerFolder);
        else
            std::filesystem::copy (root + "/work/tree/innerTarget", innerFolder);
        // Each case starts from a new, empty store file.
        dataStore = nullptr;
        std::filesystem::remove (root + "/work/presets.db");
        SetUpStoreAgain ();
        // Cleared so that the open counts below are this case's alone.
        handler->opens.clear ();
        offer ({"loc", "loc/inner"});
        run ();
        ASSERT_EQ (records ().size (), 6u);
        for (const std::string& path : inner)
            EXPECT_EQ (opens (path), 1) << path << ": the inner location's files are its own to open";
        // A use count of 7 marks the records as they are. A record that was dropped and made again
        // would not keep it, so 7 after the later runs shows the same record survived.
        setUseCounts (7);
        const std::map<std::string, int> openedAtFirst = handler->opens;

        // Both still offered: the outer location's walk leaves the inner one's records to it.
        run ();
        // With both locations still offered, all six records stay.
        EXPECT_EQ (useCounts ().size (), 6u);

        offer (c.after);
        // The first pass removes whatever the change dropped; the second shows that nothing else
        // moves.
        for (int pass = 0; pass < 2; pass++)
        {
            run ();
            std::map<std::string, int32> expected;
            for (const std::string& path : c.kept)
                expected[path] = 7;
            EXPECT_EQ (useCounts (), expected) << "run " << pass;
            // One location record for each folder still offered.
            EXPECT_EQ (countLocations (), int (c.after.size ()));
        }
        // The open counts are unchanged since the first run, so no later run recorded a file
        // again.
        EXPECT_EQ (handler->opens, openedAtFirst) << "compared, never recorded again";
    }
}

TEST_F (PresetStoreSynchronizerTest, RunsWhileAnotherProgramHoldsTheStoreRecordEachPresetOnce)
{
    if (!Testing::isInstalled ("sqlite3"))
        GTEST_SKIP () << "sqlite3 is not installed";
    makeFile ("loc/a.syncpreset");
    makeFile ("loc/sub/b.syncpreset");
    const std::multiset<std::string> once {"loc/a.syncpreset", "loc/sub/b.syncpreset"};
    const std::string database = root + "/work/presets.db";
    struct LockCase { const char* name; bool scannedBefore; bool openedWhileLocked; };
    const LockCase cases[] = {
        {"a store opened, never scanned", false, false},
        {"a store scanned before", true, false},
        {"a store opened while locked", false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        dataStore = nullptr;
        std::filesystem::remove (database);
        SetUpStoreAgain ();             // the file with its schema
        if (c.scannedBefore)
            run ();
        // A PresetStore opened before the lock is kept across it, to check loadCategories while
        // the file is held.
        std::optional<PresetStore> categories;
        if (!c.openedWhileLocked)
            categories.emplace (*dataStore);
        // In this case the store is dropped and only reopened once the file is locked.
        if (c.openedWhileLocked)
            dataStore = nullptr;
        // Another sqlite3 process takes an exclusive lock on the file, and waitForLock confirms
        // it. The store's error output during the lock is captured and thrown away.
        Testing::SqliteLocker locker (database, root + "/work/lock", "BEGIN EXCLUSIVE");
        ASSERT_TRUE (locker.waitForLock ());
        ::testing::internal::CaptureStderr ();
        if (c.openedWhileLocked)
            SetUpStoreAgain ();
        // The scan at start and one after a change of the locations, both while the other program holds the file.
        run ();
        // The second locked run follows the first while the file is still held.
        run ();
        if (categories)
        {
            categories->loadCategories ();      // a store that cannot be read keeps the list on hand
            // The count is 1 (the category "Bass") when a scan came before the lock, and 0
            // otherwise.
            EXPECT_EQ (categories->getCategories ().count (), c.scannedBefore ? 1 : 0);
        }
        locker.release ();
        const auto deadline = std::chrono::steady_clock::now () + std::chrono::seconds (10);
        bool written = false;
        // Flush and query are retried every 5 ms for up to 10 seconds after the release, until the
        // store writes and reads again.
        while (!(written = dataStore->flush (true) && AutoPtr<DataStore::QueryIterator> (adopt (dataStore->query (PresetLocation::metaClass, nullptr))))
               && std::chrono::steady_clock::now () < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        ::testing::internal::GetCapturedStderr ();
        ASSERT_TRUE (written);
        // Only what was written before the lock is there; the locked runs left nothing behind, not
        // even duplicates.
        EXPECT_EQ (countLocations (), c.scannedBefore ? 1 : 0);
        EXPECT_EQ (recordCopies (), c.scannedBefore ? once : std::multiset<std::string> {});

        // The scans after the lock find the store as it is: one record of each file and of the location.
        for (int i = 0; i < 2; i++)
        {
            run ();
            EXPECT_EQ (countLocations (), 1);
            EXPECT_EQ (recordCopies (), once);
        }
    }
}

TEST_F (PresetStoreSynchronizerTest, ASecondRecordOfALocationIsDroppedAndItsPresetsStay)
{
    makeFile ("loc/a.syncpreset");
    run ();
    {
        // A copy of the location's record, as a store written under another program's lock holds it.
        auto copy = makeAuto<PresetLocation> ();
        copy->setUrl (fileUrl ("loc", IUrl::kFolder));
        Persistence::IObjectStore* objects = dataStore->getStore ();
        ASSERT_NE (objects, nullptr);
        // The copy is inserted through the object store under a committed transaction, so the
        // DataStore keeps two records of one folder.
        StoreTransaction transaction (*objects);
        ASSERT_EQ (objects->insert (*copy), kResultOk);
        ASSERT_TRUE (transaction.commit ());
    }
    ASSERT_EQ (countLocations (), 2);
    run ();
    // The run drops the second record of the location and keeps the preset record.
    EXPECT_EQ (countLocations (), 1);
    EXPECT_EQ (recordCopies (), (std::multiset<std::string> {"loc/a.syncpreset"}));
    // The only open is the first run's; the run with two location records only compared.
    EXPECT_EQ (opens ("loc/a.syncpreset"), 1) << "compared, not scanned again";
}

TEST_F (PresetStoreSynchronizerTest, SubFoldersAreRelativeToTheHandlersRule)
{
    struct Case
    {
        const char* path;
        bool caseSensitive;
        const char* expected;
    };
    // Relative to the rule "Vendor/Synth", the rule itself gives "" and a folder below it gives
    // the rest. Any other folder is kept whole, including "Vendor/SynthX", which only begins with
    // the same letters. Letter case counts only when caseSensitive is set.
    const Case cases[] = {
        {"Vendor/Synth", true, ""},
        {"Vendor/Synth/Pads", true, "Pads"},
        {"Vendor/Synth/Pads/Soft", true, "Pads/Soft"},
        {"Other", true, "Other"},
        {"", true, ""},
        {"Vendor/SynthX/Pads", true, "Vendor/SynthX/Pads"},
        {"vendor/synth/Pads", true, "vendor/synth/Pads"},
        {"vendor/synth/Pads", false, "Pads"},
        {"VENDOR/SYNTH", false, ""},
    };
    handler->rule = "Vendor/Synth";
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (ascii (PresetStoreSynchronizer::relativeSubFolder (*handler, nullptr, String (c.path), c.caseSensitive)), c.expected);
    }

    makeFile ("loc/Vendor/Synth/lead.syncpreset");
    makeFile ("loc/Vendor/Synth/Pads/warm.syncpreset");
    makeFile ("loc/Other/odd.syncpreset");
    run ();
    // A file right in the rule's folder gets no sub folder; files below it or elsewhere get the
    // folder computed as above.
    EXPECT_EQ (records (), (std::set<std::string> {"loc/Vendor/Synth/lead.syncpreset", "loc/Vendor/Synth/Pads/warm.syncpreset|Pads",
                                                   "loc/Other/odd.syncpreset|Other"}));
}

TEST_F (PresetStoreSynchronizerTest, ALocationsOnlyRunWithNothingNewWritesNothingAndReloadsTheCategories)
{
    makeFile ("loc/a.syncpreset");
    // Opened before any run, so it has no categories yet, and it is kept across the run.
    PresetStore watched (*dataStore);
    EXPECT_EQ (watched.getCategories ().count (), 0);
    run ();
    ASSERT_EQ (records ().size (), 1u);

    makeFile ("loc/later.syncpreset");
    // The file's bytes before a run that should write nothing.
    const std::string before = databaseBytes ();
    PresetStoreSynchronizer synchronizer (watched, *registry);
    // A run of the locations only: "loc" is known, so later.syncpreset is not found.
    synchronizer.run (nullptr, true);
    EXPECT_EQ (databaseBytes (), before) << "nothing written";
    EXPECT_EQ (records ().size (), 1u) << "a known location is not walked";
    // Even though nothing is written, the watched store reads its categories again and now holds
    // "Bass".
    ASSERT_EQ (watched.getCategories ().count (), 1) << "the categories are read again";
    EXPECT_EQ (watched.getCategories ().at (0), String ("Bass"));
}

TEST_F (PresetStoreSynchronizerTest, ACancelledRunLeavesRecordsThatTheNextRunCompletes)
{
    makeFile ("loc/a.syncpreset");
    makeFile ("loc/sub/b.syncpreset");
    // The first test is the location loop's, the second the listing's first entry.
    CancelAfter atOnce (1);
    // Canceled at the first test, before any step was shown.
    run (&atOnce);
    EXPECT_EQ (atOnce.updates, 0);
    CancelAfter atFirstEntry (2);
    // Canceled at the listing's first entry, after one step: the location is recorded, and no
    // preset is.
    run (&atFirstEntry);
    EXPECT_EQ (atFirstEntry.updates, 1);
    EXPECT_TRUE (records ().empty ()) << "canceled before the first entry";
    EXPECT_EQ (countLocations (), 1);

    // The location is known now: the next run compares it and records what the canceled one left out.
    run ();
    EXPECT_EQ (records (), (std::set<std::string> {"loc/a.syncpreset", "loc/sub/b.syncpreset|sub"}));

    // A comparison canceled while listing removes nothing.
    std::filesystem::remove (root + "/work/tree/loc/a.syncpreset");
    // This run is canceled at the first entry of the comparison's listing, before the missing
    // a.syncpreset is dealt with.
    CancelAfter whileListing (2);
    run (&whileListing);
    EXPECT_EQ (records ().size (), 2u);
    run ();
    // A complete run removes the record of the missing file.
    EXPECT_EQ (records (), (std::set<std::string> {"loc/sub/b.syncpreset|sub"}));
}

TEST_F (PresetStoreSynchronizerTest, LinkLoopsAndDeepTreesEnd)
{
    // A link back up inside the location, and a chain of 200 folders with one preset in each.
    std::filesystem::create_directories (root + "/work/tree/loc/a");
    // "up" points back to "loc", so following it would loop without end.
    std::filesystem::create_directory_symlink ("..", root + "/work/tree/loc/a/up");
    makeFile ("loc/a/in.syncpreset");
    std::string deep = "loc";
    // A chain 200 folders deep, each folder with one preset, deeper than kMaxDepth.
    for (int level = 1; level <= 200; level++)
    {
        deep += "/d";
        makeFile (deep + "/p.syncpreset");
    }

    run ();
    const std::set<std::string> found = records ();
    EXPECT_EQ (found.count ("loc/a/in.syncpreset|a"), 1u);
    int deepFiles = 0;
    for (const std::string& path : found)
    {
        EXPECT_EQ (path.find ("/up/"), std::string::npos) << path;
        deepFiles += path.rfind ("loc/d/", 0) == 0 ? 1 : 0;
    }
    // Only the first kMaxDepth levels below the location are walked.
    EXPECT_EQ (deepFiles, PresetStoreSynchronizer::kMaxDepth) << "folders 1 to 64 below the location";
    // The deep files plus "in.syncpreset"; nothing was reached through the link.
    EXPECT_EQ (found.size (), static_cast<size_t> (PresetStoreSynchronizer::kMaxDepth + 1));

    // Compared again: nothing changes, and the link is still not followed.
    run ();
    EXPECT_EQ (records (), found);
}

TEST_F (PresetStoreSynchronizerTest, AGoneFolderLeavesWithItsPresetsWhenTheFirstRunEndsEarly)
{
    // Many files in each folder, so the run that swaps the locations has real work left after
    // writing them.
    for (int i = 0; i < 250; i++)
        makeFile ("loc/a" + std::to_string (i) + ".syncpreset");
    for (int i = 0; i < 1000; i++)
        makeFile ("other/b" + std::to_string (i) + ".syncpreset");
    const std::string database = root + "/work/presets.db";
    struct EndCase
    {
        const char* name;
        bool fullDisk;          ///< else killed once the locations were written
    };
    const EndCase cases[] = {
        {"killed once the locations were written", false},
        {"its flush refused by a full disk", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        dataStore = nullptr;
        std::filesystem::remove (database);
        SetUpStoreAgain ();
        // At first, only "loc" is offered.
        handler->locations = {fileUrl ("loc", IUrl::kFolder)};
        run ();
        ASSERT_EQ (records ().size (), 250u);

        // The handler offers another folder in place of the first; the run that notices it ends early, in a
        // child, so that neither the kill nor the file size limit reaches this process.
        handler->locations = {fileUrl ("other", IUrl::kFolder)};
        // Dropped here, so that the child opens the store file on its own.
        dataStore = nullptr;
        // The store file's current size plus 64 KiB: room for small writes in the child, but not
        // for all the new records.
        const auto room = static_cast<rlim_t> (std::filesystem::file_size (database)) + 64 * 1024;
        ::testing::internal::CaptureStderr ();
        const pid_t child = ::fork ();
        ASSERT_GE (child, 0);
        if (child == 0)
        {
            // The limit is set only in the full-disk case; the child ends with exit code 3 if it
            // cannot be set.
            std::optional<FileSizeLimit> limit;
            if (c.fullDisk && !limit.emplace (room).isSet ())
                ::_exit (3);
            SetUpStoreAgain ();
            KillAtFirstQuestion killer;
            // Without a progress object, the full-disk run goes on until its flush is refused. The
            // killer ends the child at its first cancel test. _exit skips destructors and atexit
            // handlers.
            run (c.fullDisk ? nullptr : &killer);
            ::_exit (0);
        }
        int status = 0;
        ASSERT_EQ (::waitpid (child, &status, 0), child);
        const std::string errors = ::testing::internal::GetCapturedStderr ();
        if (c.fullDisk)
        {
            ASSERT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << status;
            // The store must have reported the failed flush on stderr.
            EXPECT_NE (errors.find ("DataStore: a flush"), std::string::npos) << errors;
            // The text "(0 of" must not appear in the errors.
            EXPECT_EQ (errors.find ("(0 of"), std::string::npos) << "a failed commit is no refused write\n" << errors;
        }
        else
            ASSERT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == SIGKILL) << status;

        // The parent reopens the store file the child left behind.
        SetUpStoreAgain ();
        // Still the 250 records of "loc": the child's changes to the presets never reached the
        // file.
        ASSERT_EQ (records ().size (), 250u) << "the first run wrote none of the presets' changes";
        // This run finds "other" and records its files, and drops "loc" together with its presets.
        run ();
        EXPECT_EQ (countLocations (), 1);
        const std::set<std::string> found = records ();
        EXPECT_EQ (found.size (), 1000u);
        // Every one of the 1000 records lies below "other".
        EXPECT_EQ (std::count_if (found.begin (), found.end (),
                                 [] (const std::string& path) { return path.rfind ("other/", 0) == 0; }),
                   1000);
    }
}

} // namespace
} // namespace Tyx::Testing
