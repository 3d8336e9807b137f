/*
 * Tests how the file attribute store reads attributes through its registered handlers and how its
 * optional database keeps entries between requests and between store objects. The database is an
 * SQL table when the SQL engine is registered and an XML file when it is not. Two counting
 * handlers, A and B, both take "tst" files and append their name to one attribute, so that
 * attribute's text records which handlers ran and in what order. A shared counter shows how many
 * reads happened. The fixture makes files under the temporary folder and finds the application
 * support folder where the database files land, and outside tools (sqlite3, xmllint, python3)
 * inspect what was stored.
 */
#include "framework/presets/RecordingObjectStore.h"
#include "presets/attributes/FileAttributeHandler.h"
#include "presets/attributes/FileAttributeStore.h"
#include "presets/attributes/FileAttributes.h"
#include "presets/attributes/SqlFileAttributeDatabase.h"
#include "presets/attributes/XmlFileAttributeDatabase.h"
#include "support/TreeFolders.h"
#include "support/OutsideTool.h"
#include "tyx/core/database/ISqlEngine.h"
#include "tyx/core/filetypes/FileType.h"
#include "tyx/system/ISystem.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include <sstream>

namespace Tyx {
namespace {

/// Reads "tst" files: the attribute "reader" gets the handler's name appended, "reads" counts its reads.
class CountingHandler : public FileAttributeHandler
{
public:
    // reads refers to the fixture's counter, so several handlers add to one count.
    CountingHandler (const char* name, int& reads) : name (name), reads (reads) {}

    bool canHandle (const FileType& type) override { return type.getExtension () == String ("tst"); }
    bool readAttributes (Attributes& entry, const IUrl& url) override
    {
        reads++;
        String path;
        url.getNativePath (path);
        // Only handler B refuses, and only for paths containing "unreadable", so a test can see
        // A's result kept after B fails.
        if (name == std::string ("B") && path.contains (String ("unreadable")))
            return false;
        Variant before;
        String text;
        // Appends to what an earlier handler set: A then B on a fresh entry give "AB", and another
        // pass over a kept entry gives "ABAB".
        if (entry.getAttribute (before, "reader"))
            before.toString (text);
        entry.setAttribute ("reader", Variant (text.append (String (name)), true), 0);
        return true;
    }

private:
    const char* name;
    int& reads;
};

class FileAttributeStoreTest : public Testing::FileTestFolder
{
protected:
    int reads = 0;
    AutoPtr<FileAttributeStore> store;
    std::string apps;

    void SetUp () override
    {
        FileTestFolder::SetUp ();
        store = makeAuto<FileAttributeStore> ();
        store->registerHandler (new CountingHandler ("A", reads));
        store->registerHandler (new CountingHandler ("B", reads));
        Url folder;
        // The application support folder is where the store puts its database files; the tests
        // look for them there.
        ASSERT_TRUE (GetSystem ()->getFolder (folder, ISystem::kAppSupportFolder));
        char path[1024] = {};
        ASSERT_TRUE (folder.toPOSIXPath (path, sizeof (path)));
        apps = path;
        // The trailing slash is dropped so that the paths joined with "/" below have no double
        // slash.
        if (!apps.empty () && apps.back () == '/')
            apps.pop_back ();
    }

    void TearDown () override
    {
        store = nullptr;
        FileTestFolder::TearDown ();
    }

    Url file (const std::string& name, const std::string& bytes = "content")
    {
        const std::string path = root + "/work/" + name;
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the url is used.
        std::ofstream (path) << bytes;
        Url url;
        url.fromPOSIXPath (path.c_str (), IUrl::kFile);
        return url;
    }

    // An entry without the attribute, or a null entry, gives an empty string.
    std::string reader (Attributes* entry)
    {
        Variant value;
        String text;
        if (entry && entry->getAttribute (value, "reader"))
            value.toString (text);
        char ascii[64] = {};
        text.toASCII (ascii, sizeof (ascii));
        return ascii;
    }

    static std::string sql (const std::string& database, const std::string& statement)
    {
        std::string output;
        // The database path is in single quotes and the statement in double quotes, so statements
        // passed here use only single quotes inside.
        EXPECT_EQ (Testing::runCommand ("sqlite3 '" + database + "' \"" + statement + "\"", output), 0) << output;
        return output;
    }

    static std::string readWhole (const std::string& path)
    {
        // Binary mode keeps the bytes exactly, so a comparison of before and after detects any
        // change to a file.
        std::ifstream in (path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf ();
        return bytes.str ();
    }
};

TEST_F (FileAttributeStoreTest, WithoutADatabaseEveryRequestReadsTheFileAnew)
{
    const Url url = file ("one.tst");
    AutoPtr<Attributes> first = adopt (store->getAttributes (url));
    AutoPtr<Attributes> second = adopt (store->getAttributes (url));
    ASSERT_TRUE (first && second);
    EXPECT_NE (first.get (), second.get ());
    // Each request runs both handlers again: two requests times two handlers make 4 reads and two
    // distinct objects.
    EXPECT_EQ (reads, 4);
    EXPECT_EQ (reader (first), "AB");       // the handlers in registration order

    Variant value;
    EXPECT_TRUE (store->getAttribute (value, url, "reader"));
    EXPECT_TRUE (value.isString () && value.isShared ());
    // A missing attribute answers false and empties value, even though value held a string from
    // the call before.
    EXPECT_FALSE (store->getAttribute (value, url, "missing"));
    EXPECT_TRUE (value.isEmpty ());

    Url missing;
    missing.fromPOSIXPath ((root + "/work/missing.tst").c_str (), IUrl::kFile);
    // kCheckFile makes a missing file answer null; without it an entry is made anyway.
    EXPECT_EQ (store->getAttributes (missing, FileAttributeStore::kCheckFile), nullptr);
    AutoPtr<Attributes> unchecked = adopt (store->getAttributes (missing));
    EXPECT_TRUE (unchecked);
    AutoPtr<Attributes> other = adopt (store->getAttributes (file ("other.txt")));
    ASSERT_TRUE (other);
    EXPECT_TRUE (other->isEmpty ());        // no handler takes it
}

TEST_F (FileAttributeStoreTest, PathsAndHashesMatchTheModelAndOrderEntries)
{
    std::string output;
    // The script prints one row per path, as the path, a tab and the expected hash.
    const std::string command = std::string ("python3 '") + Testing::sourceFolder () + "/tests/framework/presets/attributes/hash_table.py'";
    ASSERT_EQ (Testing::runCommand (command, output), 0) << output;
    std::istringstream rows (output);
    std::vector<AutoPtr<FileAttributes>> entries;
    for (std::string line; std::getline (rows, line);)
    {
        const size_t tab = line.find ('\t');
        ASSERT_NE (tab, std::string::npos) << line;
        String path;
        path.appendCString (Encoding::kUTF8, line.substr (0, tab).c_str ());
        Url url;
        url.setUrl (path, IUrl::kFile);
        auto entry = makeAuto<FileAttributes> (url);
        // The entry must keep the path as given and compute the same hash as the script.
        EXPECT_EQ (entry->getPath (), path) << line;
        EXPECT_EQ (entry->getHash (), std::stoll (line.substr (tab + 1))) << line;
        entries.push_back (entry);
    }
    EXPECT_EQ (entries.size (), 7u);
    for (const auto& a : entries)
        for (const auto& b : entries)
        {
            // compare orders by hash first; for equal hashes the order must equal the path
            // comparison exactly, sign and value.
            const int32 order = a->compare (*b);
            if (a->getHash () != b->getHash ())
                EXPECT_EQ (order < 0, a->getHash () < b->getHash ());
            else
                EXPECT_EQ (order, a->getPath ().compare (b->getPath (), true));
        }
}

TEST_F (FileAttributeStoreTest, TheSqlDatabaseKeepsWhatWasReadUntilTheFileChanges)
{
    const Url url = file ("kept.tst");
    store->setDatabaseOpen (true, String ());
    // With the SQL engine registered, opening the database picks the SQL kind.
    ASSERT_TRUE (unknownCast<SqlFileAttributeDatabase> (store->getDatabase ()->asUnknown ()));
    AutoPtr<Attributes> entry = adopt (store->getAttributes (url, FileAttributeStore::kCheckFile));
    EXPECT_EQ (reader (entry), "AB");
    EXPECT_EQ (reads, 2);
    // The second checked request is answered from the database, so the counter stays at 2.
    entry = adopt (store->getAttributes (url, FileAttributeStore::kCheckFile));
    EXPECT_EQ (reads, 2);

    // The file changes a day later: read again only when the request checks the file.
    timeval later[2] {};
    gettimeofday (&later[0], nullptr);
    // The time is pushed a day ahead, so the file's modification time differs from the one stored
    // with the entry.
    later[0].tv_sec += 86400;
    later[1] = later[0];
    char path[1024] = {};
    ASSERT_TRUE (url.toPOSIXPath (path, sizeof (path)));
    ASSERT_EQ (utimes (path, later), 0);
    // A request without kCheckFile does not look at the file, so the changed time goes unnoticed.
    entry = adopt (store->getAttributes (url));
    EXPECT_EQ (reads, 2);
    entry = adopt (store->getAttributes (url, FileAttributeStore::kCheckFile));
    EXPECT_EQ (reads, 4);
    EXPECT_EQ (reader (entry), "ABAB");     // the entry keeps what it held and takes the new reads
    // The store has closed the database before the outside tools below read its file.
    entry = nullptr;
    store->setDatabaseOpen (false, String ());

    if (!Testing::isInstalled ("sqlite3") || !Testing::isInstalled ("xmllint"))
        GTEST_SKIP () << "sqlite3 or xmllint is not installed";
    const std::string database = apps + "/FileAttributeStore.db";
    // The exact schema: one table of path, hash and data, plus an index on hash.
    EXPECT_EQ (sql (database, "SELECT sql FROM sqlite_master ORDER BY rowid"),
               "CREATE TABLE files (id INTEGER PRIMARY KEY, path TEXT, hash INTEGER, data BLOB)\n"
               "CREATE INDEX files_hash on files (hash)\n");
    String text;
    url.getUrl (text, false);
    char expectedPath[1024] = {};
    text.toCString (Encoding::kUTF8, expectedPath, sizeof (expectedPath));
    // The stored path is the url text in UTF-8, and the hash comes from makeHash on that same
    // text.
    EXPECT_EQ (sql (database, "SELECT path, hash, typeof (data) FROM files"),
               std::string (expectedPath) + "|" + std::to_string (FileAttributes::makeHash (text)) + "|blob\n");
    const std::string xml = root + "/work/data.xml";
    // writefile copies the stored data to a file, so xmllint can check that it is an XML archive.
    sql (database, "SELECT writefile ('" + xml + "', data) FROM files");
    std::string output;
    // The archive's "x:" prefix is undeclared; xmllint says so on its error output and reads on.
    ASSERT_EQ (Testing::runCommand ("(xmllint --xpath 'name (/*)' '" + xml + "' 2>/dev/null)", output), 0) << output;
    EXPECT_EQ (output, "FileAttributes\n");
    ASSERT_EQ (Testing::runCommand ("(xmllint --xpath 'string (/*/Attributes/@reader)' '" + xml + "' 2>/dev/null)", output), 0);
    EXPECT_EQ (output, "ABAB\n");

    // Opened again, the entry is answered from the table.
    auto again = makeAuto<FileAttributeStore> ();
    int moreReads = 0;
    again->registerHandler (new CountingHandler ("C", moreReads));
    again->setDatabaseOpen (true, String ());
    AutoPtr<Attributes> stored = adopt (again->getAttributes (url));
    EXPECT_EQ (moreReads, 0);
    EXPECT_EQ (reader (stored), "ABAB");
}

TEST_F (FileAttributeStoreTest, WithoutTheSqlEngineTheXmlDatabaseTakesItsPlace)
{
    IPlugInManager* manager = GetPlugInManager ();
    // Unregistering both the class ID and the interface ID keeps the store from creating an SQL
    // engine.
    manager->unregisterClass (Database::kSqlEngineClassID);
    manager->unregisterClass (Database::ISqlEngine::iid);
    const Url url = file ("xml.tst");
    store->setDatabaseOpen (true, String ());
    EXPECT_TRUE (unknownCast<XmlFileAttributeDatabase> (store->getDatabase ()->asUnknown ()));
    AutoPtr<Attributes> entry = adopt (store->getAttributes (url));
    entry = nullptr;
    store->setDatabaseOpen (false, String ());
    // The engine is offered again right after closing, before any assertion can end the test, so
    // later tests still have it.
    EXPECT_EQ (Testing::callSystemModuleMain (1), 1);     // the engine is offered again

    const std::string xml = apps + "/FileAttributeStore.dbxml";
    ASSERT_TRUE (std::filesystem::exists (xml));
    // Only the XML file was made; no SQL file appears alongside it.
    EXPECT_FALSE (std::filesystem::exists (apps + "/FileAttributeStore.db"));
    if (!Testing::isInstalled ("xmllint"))
        GTEST_SKIP () << "xmllint is not installed";
    std::string output;
    ASSERT_EQ (Testing::runCommand ("(xmllint --xpath 'name (/*)' '" + xml + "' 2>/dev/null)", output), 0) << output;
    EXPECT_EQ (output, "XmlFileAttributeDatabase\n");
    ASSERT_EQ (Testing::runCommand ("(xmllint --xpath 'count (/*/FileAttributes)' '" + xml + "' 2>/dev/null)", output), 0) << output;
    EXPECT_EQ (output, "1\n");

    // Read back: answered from the file.
    auto again = makeAuto<FileAttributeStore> ();
    int moreReads = 0;
    again->registerHandler (new CountingHandler ("C", moreReads));
    // The engine is unregistered only around the opening and offered again at once.
    manager->unregisterClass (Database::kSqlEngineClassID);
    manager->unregisterClass (Database::ISqlEngine::iid);
    again->setDatabaseOpen (true, String ());
    EXPECT_EQ (Testing::callSystemModuleMain (1), 1);
    AutoPtr<Attributes> stored = adopt (again->getAttributes (url));
    EXPECT_EQ (moreReads, 0);
    // "AB", because this file was read only once, by the first store.
    EXPECT_EQ (reader (stored), "AB");
}

TEST_F (FileAttributeStoreTest, AFileAHandlerCannotReadIsReportedAndKeepsTheOtherHandlersReading)
{
    const Url unreadable = file ("unreadable.tst");
    String path;
    unreadable.getNativePath (path);
    char native[1024] = {};
    path.toASCII (native, sizeof (native));

    // Both modes must report the refusal and keep A's result.
    for (bool withDatabase : {false, true})
    {
        SCOPED_TRACE (withDatabase ? "with the database" : "without");
        store->setDatabaseOpen (withDatabase, String ());
        ::testing::internal::CaptureStderr ();
        AutoPtr<Attributes> entry = adopt (store->getAttributes (unreadable));
        const std::string errors = ::testing::internal::GetCapturedStderr ();
        // B's refusal does not undo the attribute that A set before it.
        EXPECT_EQ (reader (entry), "A");
        // The report names the file's native path in double quotes.
        EXPECT_NE (errors.find (std::string ("\"") + native + "\" could not be read"), std::string::npos) << errors;
        // Closing here lets the next pass open the database afresh.
        store->setDatabaseOpen (false, String ());
    }
}

TEST_F (FileAttributeStoreTest, DamagedDatabasesAreReportedAndLeftAsTheyAre)
{
    std::filesystem::create_directories (apps);
    const std::string db = apps + "/FileAttributeStore.db";
    const std::string dbxml = apps + "/FileAttributeStore.dbxml";
    // Both database files hold bytes that cannot be read as their format.
    std::ofstream (db) << "not a database at all\n";
    std::ofstream (dbxml) << "<XmlFileAttributeDatabase><broken";
    const std::string dbBefore = readWhole (db), xmlBefore = readWhole (dbxml);

    ::testing::internal::CaptureStderr ();
    store->setDatabaseOpen (true, String ());
    // With the SQL file unusable, the store ends up with the XML database.
    EXPECT_TRUE (unknownCast<XmlFileAttributeDatabase> (store->getDatabase ()->asUnknown ()));
    AutoPtr<Attributes> entry = adopt (store->getAttributes (file ("d.tst")));
    // The handlers still read the file, so the damaged databases cost no attributes.
    EXPECT_EQ (reader (entry), "AB");
    entry = nullptr;
    store->setDatabaseOpen (false, String ());
    const std::string errors = ::testing::internal::GetCapturedStderr ();

    // Counts the error lines that name the path in double quotes.
    auto linesNaming = [&] (const std::string& path) {
        int count = 0;
        std::istringstream lines (errors);
        for (std::string line; std::getline (lines, line);)
            count += line.find ("\"" + path + "\"") != std::string::npos ? 1 : 0;
        return count;
    };
    // Each damaged file is reported exactly once.
    EXPECT_EQ (linesNaming (db), 1) << errors;
    EXPECT_EQ (linesNaming (dbxml), 1) << errors;
    // Neither file is rewritten: both keep their bytes exactly.
    EXPECT_EQ (readWhole (db), dbBefore);
    EXPECT_EQ (readWhole (dbxml), xmlBefore);
}

} // namespace
} // namespace Tyx
