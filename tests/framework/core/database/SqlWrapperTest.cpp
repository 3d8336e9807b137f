/*
 * Exercises the SQL wrapper against real database files: each fixture test gets its own temporary
 * folder, opens a SqlConnection on a file in it, prepares SqlStatement objects, binds Variant
 * arrays to their parameters and reads rows back through ISqlResults. A prepared statement is
 * bound, then stepped or asked for results, and the tests call execute on it before binding it
 * again. Where the sqlite3 command-line tool is installed, the closed file is read once more from
 * outside to check column types and stored bytes. The last test re-registers the engine class with
 * a factory that hands out one shared engine, and that registration stays for the tests run after
 * it.
 */
#include "core/database/SqlConnection.h"
#include "core/database/SqlStatement.h"
#include "core/kernel/Kernel.h"
#include "core/streams/MemoryStream.h"
#include "core/url/Url.h"
#include "tyx/strings/String.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Tyx::Database {
namespace {

// The file attribute database's statements, exactly as it runs them.
const char* const kCreateTable = "CREATE TABLE IF NOT EXISTS files (id INTEGER PRIMARY KEY, path TEXT, hash INTEGER, data BLOB)";
const char* const kCreateIndex = "CREATE INDEX IF NOT EXISTS files_hash on files (hash)";
// The placeholders are hash first, then path; the lookup helper binds its two values in that
// order.
const char* const kLookup = "SELECT data FROM files WHERE hash=? AND path=?";
// Unlike the lookup, the insert takes the path first and the hash second, so its Variant arrays
// are built in that order.
const char* const kInsert = "INSERT INTO files (path,hash) values (?,?)";
// The data blob comes first, followed by the same hash and path key that the lookup uses.
const char* const kUpdate = "UPDATE files SET data=? WHERE hash=? AND path=?";

/// Runs the sqlite3 command-line tool on a database file and answers what it printed.
std::string runSqliteTool (const std::string& file, const char* sql)
{
    // The file goes in single quotes and the SQL in double quotes, and stderr is merged into the
    // output, so a tool error becomes part of the answer and fails the caller's string comparison.
    std::string command = "sqlite3 -batch '" + file + "' \"" + sql + "\" 2>&1";
    std::string output;
    // When the pipe cannot be opened, the answer stays empty, and any expected output then fails
    // to match.
    if (FILE* pipe = popen (command.c_str (), "r"))
    {
        char buffer[4096];
        size_t n;
        // The loop reads 4096-byte chunks until fread returns 0. Appending by count keeps output
        // of any length, including embedded zero bytes.
        while ((n = fread (buffer, 1, sizeof buffer, pipe)) > 0)
            output.append (buffer, n);
        pclose (pipe);
    }
    return output;
}

bool haveSqliteTool ()
{
    // system answers the shell's exit status, which is zero only when the tool started and printed
    // its version.
    return std::system ("sqlite3 -version >/dev/null 2>&1") == 0;
}

// Turns bytes into uppercase hex, two digits per byte, in the same form as SQL hex() output. For
// example, byte 0xFF gives c >> 4 = 15 and c & 15 = 15, so "FF", and byte 0x01 gives "01".
std::string hexOf (const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : bytes)
    {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

std::string utf8Of (const String& text)
{
    // One UTF-16 unit encodes to at most 3 UTF-8 bytes, and a surrogate pair (two units) to 4, so
    // 4 bytes per unit plus a terminator always fits the result.
    std::vector<char> buffer (size_t (text.length ()) * 4 + 1);
    text.toCString (Encoding::kUTF8, buffer.data (), int32 (buffer.size ()));
    return buffer.data ();
}

/// A memory stream holding the bytes, positioned at its start.
AutoPtr<MemoryStream> streamOf (const std::string& bytes)
{
    AutoPtr<MemoryStream> stream (new MemoryStream (1024));
    stream->write (bytes.data (), int32 (bytes.size ()));
    // The write leaves the position after the last byte, so the stream is rewound and a reader
    // starts at the first byte.
    stream->seek (0, IStream::kSeekSet);
    return stream;
}

// Each test gets a fresh folder under TMPDIR (or /tmp), which is deleted with everything in it
// after the test.
class SqlWrapperTest : public ::testing::Test
{
protected:
    void SetUp () override
    {
        // mkdtemp fills in the trailing XXXXXX and needs a writable, zero-terminated buffer, hence
        // the vector copy.
        std::string pattern = (std::getenv ("TMPDIR") ? std::getenv ("TMPDIR") : "/tmp") + std::string ("/tyxsqlXXXXXX");
        std::vector<char> name (pattern.begin (), pattern.end ());
        name.push_back (0);
        // A failed ASSERT in SetUp stops the test before it can use an empty folder name.
        ASSERT_NE (mkdtemp (name.data ()), nullptr);
        folder = name.data ();
    }

    void TearDown () override
    {
        std::error_code error;
        // The error_code overload keeps teardown from throwing when the removal fails.
        std::filesystem::remove_all (folder, error);
    }

    std::string pathOf (const char* name) const { return folder + "/" + name; }
    static AutoPtr<Url> fileUrl (const std::string& path)
    {
        AutoPtr<Url> url (new Url);
        // A failed conversion is reported, but the url is still returned, so the caller's open is
        // what fails.
        EXPECT_TRUE (url->fromPOSIXPath (path.c_str (), IUrl::kFile)) << path;
        return url;
    }
    AutoPtr<Url> urlOf (const char* name) const { return fileUrl (pathOf (name)); }

    /// Opens the file attribute table in a database file.
    void openAttributeDatabase (SqlConnection& connection, const char* name = "attributes.db")
    {
        ASSERT_TRUE (connection.open (*urlOf (name)));
        // IF NOT EXISTS lets the same statements run on a file that already holds the table.
        ASSERT_TRUE (connection.execute (kCreateTable));
        ASSERT_TRUE (connection.execute (kCreateIndex));
    }

    std::string folder;
};

/// The data column of the row of a path, through the lookup statement; the statement is reset afterwards.
AutoPtr<IMemoryStream> lookup (SqlStatement& statement, int64 hash, const String& path, bool* found = nullptr)
{
    // The hash and then the path, in the order of kLookup's placeholders.
    const Variant values[] = {Variant (hash), Variant (path)};
    EXPECT_TRUE (statement.bind (values, 2));
    AutoPtr<ISqlResults> results (statement.getResults ());
    AutoPtr<IMemoryStream> stream;
    // found separates "no row" from "a row whose data is not a memory stream", for example a row
    // inserted but not yet updated, whose data is still null.
    if (found)
        *found = results && results->hasRow ();
    if (results && results->hasRow ())
    {
        Variant data;
        results->getValue (0, data);
        // UnknownPtr asks the stored object for IMemoryStream and stays null when the value holds
        // no such object.
        UnknownPtr<IMemoryStream> memory (data.getObject ());
        stream.share (memory.get ());
    }
    // The statement is finished even when no row was found, so the next call can bind fresh
    // values.
    statement.execute ();
    return stream;
}

TEST_F (SqlWrapperTest, RunsTheFileAttributeStatementsInOneTransaction)
{
    SqlConnection connection;
    ASSERT_TRUE (connection.hasEngine ());
    openAttributeDatabase (connection);
    SqlStatement select;
    ASSERT_TRUE (select.prepare (connection, kLookup));

    // Two paths share hash 0x12345678, so a match needs the path condition too. The empty data
    // checks that an empty stream is stored as an empty blob and not as null.
    struct Entry { const char* path; int64 hash; std::string data; };
    const Entry entries[] = {
        {"/home/u/Presets/Bass.preset", 0x12345678, std::string ("<?xml version=\"1.0\"?>\n<FileAttributes time=\"2026/12/14 14:00:00.000\"/>\n")},
        {"/home/u/Presets/Lead.preset", 0x12345678, std::string ("\0\x01\xff binary \0 bytes", 18)},   // the same hash
        {"/home/u/Presets/Empty.preset", 7, std::string ()},
    };
    // found starts as true, so the check below proves that lookup cleared it.
    bool found = true;
    EXPECT_EQ (lookup (select, entries[0].hash, String (entries[0].path), &found).get (), nullptr);
    EXPECT_FALSE (found);

    // All inserts and updates run inside one transaction and become visible only at the commit
    // below.
    ASSERT_TRUE (connection.beginTransaction ());
    SqlStatement insert;
    ASSERT_TRUE (insert.prepare (connection, kInsert));
    for (const auto& e : entries)
    {
        const Variant values[] = {Variant (String (e.path), true), Variant (e.hash)};
        ASSERT_TRUE (insert.bind (values, 2)) << e.path;
        // An INSERT yields no row, so step answers kResultFalse; a SELECT with a row answers
        // kResultOk, as in the clone test.
        EXPECT_EQ (insert.step (), kResultFalse) << e.path;
        insert.execute ();
    }
    SqlStatement update;
    ASSERT_TRUE (update.prepare (connection, kUpdate));
    for (const auto& e : entries)
    {
        AutoPtr<MemoryStream> stream (streamOf (e.data));
        // The double cast picks the IUnknown of the IMemoryStream base, so the Variant holds an
        // object; bind accepts only memory streams as objects.
        const Variant values[] = {Variant (static_cast<IUnknown*> (static_cast<IMemoryStream*> (stream))),
                                  Variant (e.hash), Variant (String (e.path), true)};
        ASSERT_TRUE (update.bind (values, 3)) << e.path;
        EXPECT_EQ (update.step (), kResultFalse) << e.path;
        update.execute ();
    }
    ASSERT_TRUE (connection.commitTransaction ());

    for (const auto& e : entries)
    {
        AutoPtr<IMemoryStream> data (lookup (select, e.hash, String (e.path), &found));
        ASSERT_TRUE (found) << e.path;
        ASSERT_NE (data.get (), nullptr) << e.path;
        // The stream read back starts at position 0, so it can be read without a seek.
        EXPECT_EQ (data->tell (), 0);
        std::string bytes (data->getSize (), '\0');
        // Empty data gives size 0, and the read is skipped.
        if (!bytes.empty ())
        {
            EXPECT_EQ (data->read (bytes.data (), int32 (bytes.size ())), int32 (bytes.size ()));
        }
        EXPECT_EQ (bytes, e.data) << e.path;
    }
    // The hash alone matches rows 1 and 2 here; only the path keeps both out.
    lookup (select, 0x12345678, String ("/home/u/Presets/Other.preset"), &found);     // same hash, other path
    EXPECT_FALSE (found);
    // A null text leaves select unprepared, as a failed prepare does, before the connection
    // closes.
    select.prepare (connection, static_cast<const char*> (nullptr));
    connection.close ();

    // The in-process checks have already run; only the outside view of the file is skipped.
    if (!haveSqliteTool ())
        GTEST_SKIP () << "the sqlite3 command-line tool is not installed";
    const std::string file = pathOf ("attributes.db");
    // 305419896 is 0x12345678 in decimal. Both hashes are stored as integers and every data value
    // as a blob, and the empty one prints an empty hex column but is still a blob.
    EXPECT_EQ (runSqliteTool (file, "SELECT id, path, hash, typeof (hash), hex (data), typeof (data) FROM files ORDER BY id"),
               "1|/home/u/Presets/Bass.preset|305419896|integer|" + hexOf (entries[0].data) + "|blob\n"
               "2|/home/u/Presets/Lead.preset|305419896|integer|" + hexOf (entries[1].data) + "|blob\n"
               "3|/home/u/Presets/Empty.preset|7|integer||blob\n");
    EXPECT_EQ (runSqliteTool (file, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'files'"), "files_hash\n");
}

// The path mixes quotes, a statement separator, a comment marker, a backslash, LIKE wildcards, a
// question mark and non-ASCII characters. Bound as a parameter, it must come back unchanged and
// must not run as SQL.
TEST_F (SqlWrapperTest, StoresAHostileTextAsItStands)
{
    SqlConnection connection;
    openAttributeDatabase (connection);
    const uchar hostile[] = u"x'); DROP TABLE files; --\" \\ % _ ? \u00e9\u6f22 ;";
    const String path (hostile);
    SqlStatement insert;
    ASSERT_TRUE (insert.prepare (connection, kInsert));
    const Variant values[] = {Variant (path), Variant (int64 (1))};
    ASSERT_TRUE (insert.bind (values, 2));
    insert.execute ();

    SqlStatement select;
    ASSERT_TRUE (select.prepare (connection, "SELECT path FROM files WHERE hash=?"));
    const Variant hash[] = {Variant (int64 (1))};
    ASSERT_TRUE (select.bind (hash, 1));
    AutoPtr<ISqlResults> results (select.getResults ());
    ASSERT_NE (results.get (), nullptr);
    Variant stored;
    ASSERT_TRUE (results->getValue (0, stored));
    EXPECT_EQ (String (stored.getString ()), path);
    results.release ();
    select.execute ();
    connection.close ();

    if (!haveSqliteTool ())
        GTEST_SKIP () << "the sqlite3 command-line tool is not installed";
    const std::string file = pathOf ("attributes.db");
    // The stored bytes equal the UTF-8 encoding of the path, so the text is kept as UTF-8 on disk.
    EXPECT_EQ (runSqliteTool (file, "SELECT hex (path) FROM files"), hexOf (utf8Of (path)) + "\n");
    // files is still the only table, so the DROP inside the text never ran.
    EXPECT_EQ (runSqliteTool (file, "SELECT name FROM sqlite_master WHERE type = 'table'"), "files\n");
}

// Each lone surrogate is stored as one U+FFFD, and a valid pair is kept. In "two highs before a
// low", the first high has no low after it and is replaced, while the second pairs with the low.
TEST_F (SqlWrapperTest, BindsLoneSurrogatesAsReplacementCharacters)
{
    struct Case
    {
        const char* name;
        std::u16string text;
        std::u16string stored;
    };
    const Case cases[] = {
        {"lone high before a letter", std::u16string (u"a") + char16_t (0xD800) + u"z", u"a\uFFFDz"},
        {"lone high at the end", std::u16string (u"a") + char16_t (0xDBFF), u"a\uFFFD"},
        {"lone low", std::u16string (u"a") + char16_t (0xDC00) + u"z", u"a\uFFFDz"},
        {"two highs before a low", std::u16string (u"") + char16_t (0xD800) + char16_t (0xD83D) + char16_t (0xDE00),
         u"\uFFFD\U0001F600"},
        {"a pair stays", u"a\U0001F600z", u"a\U0001F600z"},
    };
    SqlConnection connection;
    openAttributeDatabase (connection);
    int64 hash = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        String path;
        // The path is built from the raw code units, so lone surrogates are present when it is
        // bound.
        path.appendChars (c.text.data (), int32 (c.text.size ()));
        SqlStatement insert;
        ASSERT_TRUE (insert.prepare (connection, kInsert));
        // ++hash gives the cases keys 1 to 5, so each select finds only its own row.
        const Variant values[] = {Variant (path), Variant (++hash)};
        ASSERT_TRUE (insert.bind (values, 2));
        insert.execute ();

        SqlStatement select;
        ASSERT_TRUE (select.prepare (connection, "SELECT path FROM files WHERE hash=?"));
        const Variant key[] = {Variant (hash)};
        ASSERT_TRUE (select.bind (key, 1));
        AutoPtr<ISqlResults> results (select.getResults ());
        ASSERT_NE (results.get (), nullptr);
        Variant stored;
        ASSERT_TRUE (results->getValue (0, stored));
        String expected;
        expected.appendChars (c.stored.data (), int32 (c.stored.size ()));
        EXPECT_EQ (String (stored.getString ()), expected);
        EXPECT_EQ (String (stored.getString ()).length (), int32 (c.stored.size ()));
        results.release ();
        select.execute ();
    }
}

TEST_F (SqlWrapperTest, BindAnswersFalseWhenAnyValueFails)
{
    SqlConnection connection;
    ASSERT_TRUE (connection.open (*urlOf ("bind.db")));
    ASSERT_TRUE (connection.execute ("CREATE TABLE t (a, b)"));
    SqlStatement statement;
    const Variant two[] = {Variant (int64 (1)), Variant (int64 (2))};
    // bind fails on a statement that was never prepared, whatever the values are.
    EXPECT_FALSE (statement.bind (two, 2));                 // nothing prepared

    ASSERT_TRUE (statement.prepare (connection, "INSERT INTO t VALUES (?, ?)"));
    AutoPtr<Unknown> plain (new Unknown);
    const Variant three[] = {Variant (int64 (1)), Variant (int64 (2)), Variant (int64 (3))};
    const Variant badObject[] = {Variant (int64 (1)), Variant (static_cast<IUnknown*> (plain.get ()))};
    struct Case { const Variant* values; int32 count; bool bound; const char* what; };
    // A count of 0 binds nothing and succeeds. More values than placeholders, a non-stream object,
    // a negative count and a null array all make bind answer false.
    const Case cases[] = {
        {two, 2, true, "all values"},
        {two, 0, true, "no values"},
        {three, 3, false, "more values than parameters"},
        {badObject, 2, false, "an object that is not a memory stream"},
        {two, -1, false, "a negative count"},
        {nullptr, 2, false, "no array"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (statement.bind (c.values, c.count), c.bound) << c.what;
}

TEST_F (SqlWrapperTest, BindsEachValueAtItsIndex)
{
    SqlConnection connection;
    ASSERT_TRUE (connection.open (*urlOf ("five.db")));
    ASSERT_TRUE (connection.execute ("CREATE TABLE t (a, b, c, d, e)"));
    SqlStatement insert;
    ASSERT_TRUE (insert.prepare (connection, String ("INSERT INTO t VALUES (?, ?, ?, ?, ?)")));
    // An integer, a double, a string and an empty Variant (stored as null) must each come back
    // equal from the column at the same index.
    const Variant values[] = {Variant (int64 (10)), Variant (2.5), Variant (String ("three"), true), Variant (),
                              Variant (int64 (50))};
    ASSERT_TRUE (insert.bind (values, 5));
    insert.execute ();

    SqlStatement select;
    ASSERT_TRUE (select.prepare (connection, "SELECT a, b, c, d, e FROM t"));
    AutoPtr<ISqlResults> results (select.getResults ());
    ASSERT_TRUE (results && results->hasRow ());
    for (int32 i = 0; i < 5; i++)
    {
        Variant v;
        EXPECT_TRUE (results->getValue (i, v)) << i;
        EXPECT_EQ (v, values[i]) << i;
    }
}

TEST_F (SqlWrapperTest, OpensOneFileAtATime)
{
    SqlConnection connection;
    EXPECT_FALSE (connection.isOpen ());
    EXPECT_FALSE (connection.execute ("CREATE TABLE t (a)"));
    ASSERT_TRUE (connection.open (*urlOf ("first.db")));
    // While a file is open, a second open fails and does not create its file.
    EXPECT_FALSE (connection.open (*urlOf ("second.db")));          // the first one stays open
    ASSERT_TRUE (connection.execute ("CREATE TABLE first (a)"));
    EXPECT_FALSE (std::filesystem::exists (pathOf ("second.db")));

    connection.close ();
    EXPECT_FALSE (connection.isOpen ());
    ASSERT_TRUE (connection.open (*urlOf ("second.db")));
    ASSERT_TRUE (connection.execute ("CREATE TABLE second (a)"));
    EXPECT_TRUE (std::filesystem::exists (pathOf ("second.db")));
    // The table belongs to first.db, so the query fails here and leaves an error message.
    EXPECT_FALSE (connection.execute ("SELECT * FROM first"));     // not this file's table
    String message;
    connection.getLastError (message);
    EXPECT_FALSE (message.isEmpty ());

    // A relative path does not open.
    EXPECT_FALSE (connection.open (*fileUrl ("relative.db")));
}

TEST_F (SqlWrapperTest, StatementsNeedAnOpenConnection)
{
    SqlConnection connection;
    ASSERT_TRUE (connection.open (*urlOf ("statements.db")));
    SqlStatement statement;
    // An unprepared statement gives no results and a failed step, and execute does nothing.
    EXPECT_EQ (statement.getResults (), nullptr);
    EXPECT_EQ (statement.step (), kResultFailed);
    statement.execute ();                                           // nothing to do, nothing happens
    ASSERT_TRUE (statement.prepare (connection, "SELECT 1"));
    // A failed prepare leaves no statement prepared, not even the earlier valid one.
    EXPECT_FALSE (statement.prepare (connection, "SELEKT 1"));      // the previous one is gone in any case
    EXPECT_FALSE (statement.isPrepared ());
    ASSERT_TRUE (statement.prepare (connection, "SELECT 1"));
    connection.close ();
    // After the connection closes, prepare fails and leaves nothing prepared.
    EXPECT_FALSE (statement.prepare (connection, "SELECT 1"));
    EXPECT_FALSE (statement.isPrepared ());
    EXPECT_EQ (statement.getResults (), nullptr);
}

TEST_F (SqlWrapperTest, DestroyingAnOpenConnectionEndsItsTransaction)
{
    {
        SqlConnection connection;
        openAttributeDatabase (connection);
        ASSERT_TRUE (connection.beginTransaction ());
        ASSERT_TRUE (connection.execute ("INSERT INTO files (path, hash) VALUES ('a', 1)"));
    }
    // Had the first connection stayed alive, its write lock would keep this one waiting and then failing.
    SqlConnection again;
    ASSERT_TRUE (again.open (*urlOf ("attributes.db")));
    // BEGIN IMMEDIATE takes the write lock at once, so it succeeds only if the destroyed
    // connection gave up its lock. A count of 0 shows the uncommitted insert was rolled back.
    ASSERT_TRUE (again.execute ("BEGIN IMMEDIATE"));
    SqlStatement count;
    ASSERT_TRUE (count.prepare (again, "SELECT count (*) FROM files"));
    AutoPtr<ISqlResults> results (count.getResults ());
    Variant rows;
    ASSERT_TRUE (results && results->getValue (0, rows));
    EXPECT_EQ (rows.getInt (), 0);
}

TEST_F (SqlWrapperTest, ClonesShareNothing)
{
    SqlConnection connection;
    ASSERT_TRUE (connection.open (*urlOf ("clone.db")));
    SqlStatement statement;
    ASSERT_TRUE (statement.prepare (connection, "SELECT 1"));

    // Clones get an engine but no open file or prepared statement. Opening and dropping the clone
    // leaves the source's connection and statement working.
    AutoPtr<Object> connectionCopy (connection.clone ());
    AutoPtr<Object> statementCopy (statement.clone ());
    auto* copiedConnection = unknownCast<SqlConnection> (connectionCopy->asUnknown ());
    auto* copiedStatement = unknownCast<SqlStatement> (statementCopy->asUnknown ());
    ASSERT_NE (copiedConnection, nullptr);
    ASSERT_NE (copiedStatement, nullptr);
    EXPECT_TRUE (copiedConnection->hasEngine ());
    EXPECT_FALSE (copiedConnection->isOpen ());
    EXPECT_FALSE (copiedStatement->isPrepared ());
    ASSERT_TRUE (copiedConnection->open (*urlOf ("other.db")));
    connectionCopy.release ();
    EXPECT_TRUE (connection.execute ("CREATE TABLE still (a)"));   // the source's connection is untouched
    EXPECT_EQ (statement.step (), kResultOk);
}

TEST_F (SqlWrapperTest, ClassesAreHiddenFromCreationByName)
{
    SqlConnection connection;
    SqlStatement statement;
    // The class names are known, but the registry cannot create these classes by name.
    EXPECT_STREQ (connection.myClass ().getRawClassName (), "SqlConnection");
    EXPECT_STREQ (statement.myClass ().getRawClassName (), "SqlStatement");
    EXPECT_EQ (Kernel::instance ().getClassRegistry ().findType ("SqlConnection"), nullptr);
    EXPECT_EQ (Kernel::instance ().getClassRegistry ().findType ("SqlStatement"), nullptr);
}

/// Hands out one engine to every request, so that a test can watch its references.
IUnknown* shareEngine (UIDRef, void* engine)
{
    static_cast<ISqlEngine*> (engine)->retain ();
    return static_cast<ISqlEngine*> (engine);
}

TEST_F (SqlWrapperTest, WithoutAnEngineNothingOpensAndTheEngineIsHandedBack)
{
    IPlugInManager& manager = *GetPlugInManager ();
    void* object = nullptr;
    ASSERT_EQ (manager.createInstance (kSqlEngineClassID, ISqlEngine::iid, &object), kResultOk);
    // createInstance handed over one owned reference, which the AutoPtr now holds.
    AutoPtr<ISqlEngine> engine (static_cast<ISqlEngine*> (object));

    ASSERT_EQ (manager.unregisterClass (kSqlEngineClassID), kResultOk);
    {
        SqlConnection connection;
        EXPECT_FALSE (connection.hasEngine ());
        // With no engine class, open and beginTransaction fail and no file is made.
        EXPECT_FALSE (connection.open (*urlOf ("none.db")));
        EXPECT_FALSE (connection.beginTransaction ());
    }
    EXPECT_FALSE (std::filesystem::exists (pathOf ("none.db")));

    // From here on the class hands out this one engine (the registry keeps it; later tests use it alike).
    PlugInClassInfo info;
    info.classID = kSqlEngineClassID;
    info.name = "Tyx:SqlEngine";
    info.category = "Database";
    // This extra reference is the one the registration keeps.
    engine->retain ();
    ASSERT_EQ (manager.registerClass (info, &shareEngine, engine.get ()), kResultOk);
    // retain answers the new count, so subtracting 1 gives the count before the probe, and release
    // then undoes it. For example, a count of 3 makes retain answer 4, so before is 3.
    const uint32 before = engine->retain () - 1;
    engine->release ();
    {
        SqlConnection connection;
        ASSERT_TRUE (connection.open (*urlOf ("shared.db")));
        // A connection that was made and opened holds exactly one reference more.
        EXPECT_EQ (engine->retain () - 1, before + 1);
        engine->release ();
    }
    // Destroying the connection gives its reference back.
    EXPECT_EQ (engine->retain () - 1, before);
    engine->release ();
}

} // namespace
} // namespace Tyx::Database
