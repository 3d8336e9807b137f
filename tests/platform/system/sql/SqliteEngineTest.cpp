/*
 * Tests the SQLite-backed ISqlEngine as the plug-in manager hands it out. Each fixture run starts
 * the system module, creates an engine, and gives it a fresh temporary folder, which PathUrl turns
 * into database file URLs. Tests open a connection, create tables with execute, and prepare
 * statements. They bind Variants, run with step or execute, and read rows through ISqlResults. The
 * tests check the rules of a statement's run: when it is started, reset, failed or ended, and what
 * its results can still read afterwards. queryValue gives the first column of the first row for
 * short checks.
 */
#include "tyx/core/database/ISqlEngine.h"
#include "tyx/core/streams/IMemoryStream.h"
#include "platform/system/sql/PathUrl.h"
#include "tyx/strings/String.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Tyx::Database {
namespace {

using Testing::PathUrl;

/// The system module started, and a temporary folder for database files, removed with everything in it
/// afterwards.
class SqliteEngineTest : public ::testing::Test
{
protected:
    void SetUp () override
    {
        // An ASSERT failing in SetUp ends the test before its body runs.
        ASSERT_TRUE (temp.isValid ());
        folder = temp.path ();

        // The module offers its engine from its start on; an earlier test of this process may have ended it.
        ASSERT_EQ (TyxModuleMain (nullptr, 1), 1);
        void* object = nullptr;
        // Asks by the engine's class ID and interface ID. Any result other than kResultOk stops
        // the test here.
        ASSERT_EQ (GetPlugInManager ()->createInstance (kSqlEngineClassID, ISqlEngine::iid, &object), kResultOk);
        // engine keeps the created object until TearDown.
        engine = adopt (static_cast<ISqlEngine*> (object));
    }

    void TearDown () override
    {
        // Lets go of this test's engine, so the next test works only with the one its own SetUp
        // makes.
        engine.release ();
    }

    // Joins with '/', so the result is absolute whenever the folder is. For example,
    // "/tmp/tyx-sql…" + "/" + "test.db".
    std::string pathOf (const char* name) const { return folder + "/" + name; }

    /// A connection to a new database file in the folder.
    AutoPtr<ISqlConnection> openDatabase (const char* name = "test.db")
    {
        // Default protocol "file" and type kFile, the one combination the refusal test expects to
        // open.
        AutoPtr<PathUrl> url (new PathUrl (pathOf (name)));
        // Gives null when the engine refuses the URL; callers check before use.
        return AutoPtr<ISqlConnection> (engine->openConnection (*url));
    }

    // Reads the connection's last message as UTF-8 into a zeroed 512-byte buffer, so the result is
    // empty if nothing was written.
    static std::string lastError (ISqlConnection& connection)
    {
        String message;
        connection.getLastError (message);
        char buffer[512] = {};
        message.toCString (Encoding::kUTF8, buffer, sizeof buffer);
        return buffer;
    }

    // Declared before engine, so it is destroyed after the engine and the database files it
    // removes are no longer in use.
    Testing::TempFolder temp {"tyx-sql"};
    std::string folder;
    AutoPtr<ISqlEngine> engine;
};

/// The value of a single-row, single-column query.
Variant queryValue (ISqlConnection& connection, const char* sql)
{
    // Stays empty when preparing fails or no results come back, so callers' checks then fail
    // rather than crash.
    Variant value;
    AutoPtr<ISqlStatement> statement (connection.prepare (sql));
    if (!statement)
        return value;
    ISqlResults* results = nullptr;
    // Reads column 0 of the current row and releases the results reference taken by getResults.
    if (statement->getResults (&results) == kResultOk)
    {
        results->getValue (0, value);
        results->release ();
    }
    return value;
}

TEST_F (SqliteEngineTest, IsMadeByClassIDAndForTheInterfaceAlone)
{
    void* object = nullptr;
    ASSERT_EQ (GetPlugInManager ()->createInstance (UIDBytes {}, ISqlEngine::iid, &object), kResultOk);
    static_cast<ISqlEngine*> (object)->release ();
    PlugInClassInfo info;
    // The class info found by the engine's class ID must name its category.
    ASSERT_TRUE (GetPlugInManager ()->getClassInfo (kSqlEngineClassID, info));
    EXPECT_STREQ (info.category, "Database");
}

TEST_F (SqliteEngineTest, OpensOnlyAbsoluteFileUrlsOfDatabaseFiles)
{
    {
        // The stream closes at the end of the block, so the engine sees the whole text in the
        // file.
        std::ofstream text (pathOf ("notes.txt"));
        text << "These are not the bytes of a database file, and there are enough of them to show it.\n";
    }
    // Each case is one URL the engine must refuse: a wrong file, a missing folder, a relative or
    // empty path, a non-file protocol, or a folder type.
    struct Case { std::string path; const char* protocol; int32 type; };
    const Case cases[] = {
        {pathOf ("notes.txt"), "file", IUrl::kFile},           // exists, but is not a database
        {pathOf ("missing/test.db"), "file", IUrl::kFile},     // its folder does not exist
        {"relative/test.db", "file", IUrl::kFile},
        {"", "file", IUrl::kFile},
        {pathOf ("test.db"), "http", IUrl::kFile},
        {pathOf ("test.db"), "file", IUrl::kFolder},
    };
    for (const auto& c : cases)
    {
        AutoPtr<PathUrl> url (new PathUrl (c.path, c.protocol, c.type));
        AutoPtr<ISqlConnection> connection (engine->openConnection (*url));
        // On failure, the message names the path, protocol and type of the case.
        EXPECT_EQ (connection.get (), nullptr) << c.path << " " << c.protocol << " " << c.type;
    }
    // After every refusal, a proper URL in the same folder still opens and creates test.db.
    AutoPtr<ISqlConnection> created (openDatabase ());
    EXPECT_NE (created.get (), nullptr);
}

TEST_F (SqliteEngineTest, ReadsColumnsByTheirStoredKind)
{
    AutoPtr<ISqlConnection> db (openDatabase ());
    ASSERT_NE (db.get (), nullptr);
    ASSERT_EQ (db->execute ("CREATE TABLE t (i INTEGER, f REAL, s TEXT, n TEXT)"), kResultOk);

    // Six UTF-16 units in all; assigning with the explicit count keeps the NUL and the units after
    // it.
    const uchar units[] = {u'A', 0x00e9, u'\0', u'b', 0xd83c, 0xdfb5};      // a NUL inside, a surrogate pair
    String text;
    text.assign (units, 6);
    AutoPtr<ISqlStatement> insert (db->prepare ("INSERT INTO t VALUES (?, ?, ?, ?)"));
    ASSERT_NE (insert.get (), nullptr);
    EXPECT_EQ (insert->countParameters (), 4);
    // 2^53 + 1, negated. A double cannot hold it exactly, so reading it back unchanged shows it
    // was stored and read as an integer.
    EXPECT_EQ (insert->bind (0, Variant (int64 (-9007199254740993))), kResultOk);
    EXPECT_EQ (insert->bind (1, Variant (0.1)), kResultOk);
    EXPECT_EQ (insert->bind (2, Variant (text)), kResultOk);
    // An empty Variant binds SQL NULL, which is read back as an empty Variant below.
    EXPECT_EQ (insert->bind (3, Variant ()), kResultOk);
    // An INSERT produces no row, so its single step answers kResultFalse.
    EXPECT_EQ (insert->step (), kResultFalse);
    EXPECT_EQ (db->countChanges (), 1);
    // The first row of a new table gets row ID 1.
    EXPECT_EQ (db->getLastInsertID (), 1);

    AutoPtr<ISqlStatement> select (db->prepare ("SELECT i, f, s, n FROM t"));
    ISqlResults* rows = nullptr;
    ASSERT_EQ (select->getResults (&rows), kResultOk);
    AutoPtr<ISqlResults> results (rows);
    ASSERT_TRUE (results->hasRow ());
    EXPECT_EQ (results->countColumns (), 4);
    Variant v;
    EXPECT_TRUE (results->getValue (0, v));
    EXPECT_TRUE (v.isInt ());
    EXPECT_EQ (v.getInt (), -9007199254740993);
    EXPECT_TRUE (results->getValue (1, v));
    EXPECT_TRUE (v.isFloat ());
    EXPECT_EQ (v.getFloat (), 0.1);
    EXPECT_TRUE (results->getValue (2, v));
    ASSERT_TRUE (v.isString ());
    EXPECT_TRUE (v.isShared ());
    // Comparing whole Strings and lengths shows that neither the NUL nor the surrogate pair was
    // lost.
    EXPECT_EQ (String (v.getString ()), text);
    EXPECT_EQ (String (v.getString ()).length (), 6);
    EXPECT_TRUE (results->getValue (3, v));
    EXPECT_TRUE (v.isEmpty ());
    // v is given a value first, so the failed read past the last column must be what empties it.
    v = Variant (int64 (5));
    EXPECT_FALSE (results->getValue (4, v));
    EXPECT_TRUE (v.isEmpty ());
    EXPECT_FALSE (results->getValue (-1, v));
    // The only row is consumed; afterwards there is no row and reads fail.
    EXPECT_FALSE (results->next ());
    EXPECT_FALSE (results->hasRow ());
    EXPECT_FALSE (results->getValue (0, v));
}

TEST_F (SqliteEngineTest, ReadsAsciiTextsUnitForByte)
{
    AutoPtr<ISqlConnection> db (openDatabase ());
    ASSERT_NE (db.get (), nullptr);
    ASSERT_EQ (db->execute ("CREATE TABLE t (s TEXT)"), kResultOk);
    std::string longer;
    // Cycles through units 1 to 127. For example, i = 126 gives 127 and i = 127 gives 1 again, so
    // no NUL appears in 3000 bytes.
    for (int i = 0; i < 3000; i++)
        longer += static_cast<char> (1 + i % 127);          // every ASCII unit but NUL, past any short buffer
    // Lengths 0, 1, 3 (with a NUL), 256, 257 and 3000 cover an empty text, an inner NUL, and sizes
    // on both sides of 256.
    const std::string texts[] = {std::string (""), std::string ("a"), std::string ("a\0b", 3),
                                 std::string (256, 'x'), std::string (257, 'y'), longer};
    AutoPtr<ISqlStatement> insert (db->prepare ("INSERT INTO t VALUES (?)"));
    AutoPtr<ISqlStatement> select (db->prepare ("SELECT s FROM t"));
    ASSERT_NE (insert.get (), nullptr);
    ASSERT_NE (select.get (), nullptr);
    for (const std::string& bytes : texts)
    {
        // Every byte here is ASCII, so each one widens to exactly one UTF-16 unit.
        std::u16string units (bytes.begin (), bytes.end ());
        String text;
        text.assign (units.data (), static_cast<int32> (units.size ()));
        // The table is emptied each round, so the select sees only this round's text.
        ASSERT_EQ (db->execute ("DELETE FROM t"), kResultOk);
        ASSERT_EQ (insert->bind (0, Variant (text)), kResultOk);
        ASSERT_EQ (insert->execute (), kResultOk);
        ISqlResults* rows = nullptr;
        ASSERT_EQ (select->getResults (&rows), kResultOk);
        AutoPtr<ISqlResults> results (rows);
        Variant v;
        ASSERT_TRUE (results->getValue (0, v)) << bytes.size ();
        ASSERT_TRUE (v.isString ());
        EXPECT_EQ (String (v.getString ()), text) << bytes.size ();
        EXPECT_EQ (String (v.getString ()).length (), static_cast<int32> (units.size ()));      // a NUL inside too
        // Ends the select's run, so the next round's getResults starts it afresh.
        select->reset ();
    }
}

TEST_F (SqliteEngineTest, BindsMemoryStreamsAsBlobsAndReadsThemBackAsStreams)
{
    AutoPtr<ISqlConnection> db (openDatabase ());
    ASSERT_EQ (db->execute ("CREATE TABLE t (k INTEGER, b BLOB)"), kResultOk);

    // The engine's own stream of a BLOB literal is a memory stream the caller may extend.
    Variant literal = queryValue (*db, "SELECT x'00ff10'");
    // The BLOB comes back as an object; UnknownPtr holds it only if it answers IMemoryStream.
    UnknownPtr<IMemoryStream> stream (literal.getObject ());
    ASSERT_NE (stream.get (), nullptr);
    EXPECT_EQ (stream->getSize (), 3u);
    EXPECT_EQ (stream->tell (), 0);
    // Seeking returns the new position: 0 bytes from the end of 3 bytes is 3.
    EXPECT_EQ (stream->seek (0, IStream::kSeekEnd), 3);
    EXPECT_EQ (stream->seek (-0x7fffffffffffll, IStream::kSeekCur), 0);     // far outside: clamped to the ends
    // A far offset from the start stops at the size, 3.
    EXPECT_EQ (stream->seek (0x7fffffffffffll, IStream::kSeekSet), 3);
    std::vector<uint8> tail (5000, 0xab);
    // Writing at position 3 extends the stream to 3 + 5000 = 5003 bytes.
    ASSERT_EQ (stream->write (tail.data (), 5000), 5000);

    AutoPtr<ISqlStatement> insert (db->prepare ("INSERT INTO t VALUES (?, ?)"));
    ASSERT_EQ (insert->bind (0, Variant (int64 (1))), kResultOk);
    // literal still holds the same stream, so the bound BLOB is its extended content.
    ASSERT_EQ (insert->bind (1, literal), kResultOk);
    EXPECT_EQ (insert->execute (), kResultOk);
    // The stream's whole content is bound, wherever it is positioned; an empty one is an empty BLOB, not NULL.
    ASSERT_EQ (stream->setSize (0), true);
    ASSERT_EQ (insert->bind (0, Variant (int64 (2))), kResultOk);
    ASSERT_EQ (insert->bind (1, literal), kResultOk);
    EXPECT_EQ (insert->execute (), kResultOk);

    // 3 literal bytes plus 5000 written ones.
    EXPECT_EQ (queryValue (*db, "SELECT length (b) FROM t WHERE k = 1").getInt (), 5003);
    EXPECT_EQ (queryValue (*db, "SELECT typeof (b) FROM t WHERE k = 2").isString (), true);
    EXPECT_EQ (String (queryValue (*db, "SELECT typeof (b) FROM t WHERE k = 2").getString ()), "blob");

    Variant back = queryValue (*db, "SELECT b FROM t WHERE k = 1");
    UnknownPtr<IMemoryStream> read (back.getObject ());
    ASSERT_NE (read.get (), nullptr);
    ASSERT_EQ (read->getSize (), 5003u);
    // Reads the stored bytes directly: the literal first, then the 0xab tail ending at index 5002.
    const uint8* bytes = static_cast<const uint8*> (read->getBuffer ());
    EXPECT_EQ (bytes[0], 0x00);
    EXPECT_EQ (bytes[1], 0xff);
    EXPECT_EQ (bytes[2], 0x10);
    EXPECT_EQ (bytes[5002], 0xab);
    uint8 first[2] = {};
    // The stream read back starts at position 0, so read gives the first two bytes.
    EXPECT_EQ (read->read (first, 2), 2);
    EXPECT_EQ (first[1], 0xff);
}

TEST_F (SqliteEngineTest, RefusesValuesItCannotBind)
{
    AutoPtr<ISqlConnection> db (openDatabase ());
    ASSERT_EQ (db->execute ("CREATE TABLE t (a, b)"), kResultOk);
    AutoPtr<ISqlStatement> insert (db->prepare ("INSERT INTO t VALUES (?, ?)"));
    // A plain Unknown object, which does not answer IMemoryStream.
    AutoPtr<Unknown> plain (new Unknown);

    struct Case { int32 index; Variant value; const char* what; };
    const Case cases[] = {
        {-1, Variant (int64 (1)), "negative index"},
        {2, Variant (int64 (1)), "index past the parameters"},
        {0, Variant (static_cast<IUnknown*> (plain.get ())), "an object that is not a memory stream"},
        {0, Variant (static_cast<IUnknown*> (nullptr)), "a null object"},
    };
    for (const auto& c : cases)
    {
        // Each bad case answers kInvalidArgument and also leaves an error message on the
        // connection.
        EXPECT_EQ (insert->bind (c.index, c.value), kInvalidArgument) << c.what;
        EXPECT_FALSE (lastError (*db).empty ()) << c.what;
    }
    // The statement is still usable with good values.
    EXPECT_EQ (insert->bind (0, Variant (int64 (1))), kResultOk);
    EXPECT_EQ (insert->bind (1, Variant (String ("one"))), kResultOk);
    EXPECT_EQ (insert->execute (), kResultOk);
    EXPECT_EQ (queryValue (*db, "SELECT count (*) FROM t").getInt (), 1);
}

TEST_F (SqliteEngineTest, StepRunsOnceAndExecuteEndsTheRun)
{
    AutoPtr<ISqlConnection> db (openDatabase ());
    ASSERT_EQ (db->execute ("CREATE TABLE t (a)"), kResultOk);
    AutoPtr<ISqlStatement> insert (db->prepare ("INSERT INTO t VALUES (?)"));
    ASSERT_EQ (insert->bind (0, Variant (int64 (1))), kResultOk);
    // The first step runs the INSERT and adds one row.
    EXPECT_EQ (insert->step (), kResultFalse);
    EXPECT_EQ (insert->step (), kResultFalse);     // done until reset: not a second row
    EXPECT_EQ (insert->execute (), kResultOk);     // a started run is only reset
    EXPECT_EQ (queryValue (*db, "SELECT count (*) FROM t").getInt (), 1);

    EXPECT_EQ (insert->execute (), kResultOk);     // not started: runs once with the values still bound
    EXPECT_EQ (queryValue (*db, "SELECT count (*) FROM t").getInt (), 2);

    // Binding during a run resets first, so the new value counts for the next run.
    ASSERT_EQ (insert->step (), kResultFalse);
    EXPECT_EQ (insert->bind (0, Variant (int64 (7))), kResultOk);
    EXPECT_EQ (insert->execute (), kResultOk);
    // Only the row from after the rebinding holds 7.
    EXPECT_EQ (queryValue (*db, "SELECT count (*) FROM t WHERE a = 7").getInt (), 1);
}

TEST_F (SqliteEngineTest, ValuesStayBoundAcrossRunsUntilCleared)
{
    AutoPtr<ISqlConnection> db (openDatabase ());
    ASSERT_EQ (db->execute ("CREATE TABLE t (a)"), kResultOk);
    AutoPtr<ISqlStatement> insert (db->prepare ("INSERT INTO t VALUES (?)"));
    ASSERT_EQ (insert->bind (0, Variant (int64 (4))), kResultOk);
    EXPECT_EQ (insert->execute (), kResultOk);
    // The bound 4 is still there, so a second row with 4 is written.
    EXPECT_EQ (insert->execute (), kResultOk);
    EXPECT_EQ (insert->clearBindings (), kResultOk);
    // After clearBindings the parameter is NULL, so the third row holds NULL.
    EXPECT_EQ (insert->execute (), kResultOk);
    // Three rows inserted, so the last row ID is 3.
    EXPECT_EQ (db->getLastInsertID (), 3);
    EXPECT_EQ (queryValue (*db, "SELECT count (*) FROM t WHERE a = 4").getInt (), 2);
    EXPECT_EQ (queryValue (*db, "SELECT count (*) FROM t WHERE a IS NULL").getInt (), 1);
}

TEST_F (SqliteEngineTest, AFailedRunIsReportedAndEndedByExecute)
{
    AutoPtr<ISqlConnection> db (openDatabase ());
    ASSERT_EQ (db->execute ("CREATE TABLE t (a UNIQUE)"), kResultOk);
    AutoPtr<ISqlStatement> insert (db->prepare ("INSERT INTO t VALUES (?)"));
    ASSERT_EQ (insert->bind (0, Variant (int64 (1))), kResultOk);
    EXPECT_EQ (insert->execute (), kResultOk);
    // Column a is UNIQUE and 1 is already stored, so this run fails.
    EXPECT_EQ (insert->step (), kResultFailed);                    // the same value again
    EXPECT_NE (lastError (*db).find ("UNIQUE"), std::string::npos) << lastError (*db);
    EXPECT_EQ (insert->step (), kResultFailed);                    // still failed until the run ends
    // execute ends the failed run and still reports the failure.
    EXPECT_EQ (insert->execute (), kResultFailed);
    ASSERT_EQ (insert->bind (0, Variant (int64 (2))), kResultOk);
    EXPECT_EQ (insert->execute (), kResultOk);
    EXPECT_EQ (queryValue (*db, "SELECT count (*) FROM t").getInt (), 2);
}

TEST_F (SqliteEngineTest, ResultsEndWithTheirRun)
{
    AutoPtr<ISqlConnection> db (openDatabase ());
    // execute accepts several statements separated by ';', unlike prepare.
    ASSERT_EQ (db->execute ("CREATE TABLE t (a); INSERT INTO t VALUES (1); INSERT INTO t VALUES (2)"), kResultOk);
    AutoPtr<ISqlStatement> select (db->prepare ("SELECT a FROM t ORDER BY a"));
    ISqlResults* rows = nullptr;
    ASSERT_EQ (select->getResults (&rows), kResultOk);
    AutoPtr<ISqlResults> results (rows);
    Variant v;
    ASSERT_TRUE (results->getValue (0, v));
    EXPECT_EQ (v.getInt (), 1);
    ASSERT_TRUE (results->next ());
    ASSERT_TRUE (results->getValue (0, v));
    EXPECT_EQ (v.getInt (), 2);

    EXPECT_EQ (select->execute (), kResultOk);     // reset: the results no longer read the statement
    EXPECT_FALSE (results->hasRow ());
    EXPECT_FALSE (results->getValue (0, v));
    EXPECT_FALSE (results->next ());

    // Results of an empty run have no row from the start.
    AutoPtr<ISqlStatement> none (db->prepare ("SELECT a FROM t WHERE a > 5"));
    // rows is reused and, without an AutoPtr, released by hand at the end.
    ASSERT_EQ (none->getResults (&rows), kResultOk);
    EXPECT_FALSE (rows->hasRow ());
    rows->release ();
}

TEST_F (SqliteEngineTest, TransactionsCommitAndRollBack)
{
    AutoPtr<ISqlConnection> db (openDatabase ());
    ASSERT_EQ (db->execute ("CREATE TABLE t (a)"), kResultOk);
    AutoPtr<ISqlStatement> insert (db->prepare ("INSERT INTO t VALUES (?)"));

    ASSERT_EQ (db->beginTransaction (), kResultOk);
    // The return values are left unchecked; the counts after rollback and commit decide the test.
    insert->bind (0, Variant (int64 (1)));
    insert->execute ();
    ASSERT_EQ (db->rollbackTransaction (), kResultOk);
    // The rollback removed the row holding 1.
    EXPECT_EQ (queryValue (*db, "SELECT count (*) FROM t").getInt (), 0);

    ASSERT_EQ (db->beginTransaction (), kResultOk);
    insert->bind (0, Variant (int64 (2)));
    insert->execute ();
    ASSERT_EQ (db->commitTransaction (), kResultOk);
    // The commit kept the row holding 2 alone.
    EXPECT_EQ (queryValue (*db, "SELECT count (*) FROM t").getInt (), 1);

    EXPECT_EQ (db->commitTransaction (), kResultFailed);       // none is open
    EXPECT_NE (lastError (*db).find ("no transaction"), std::string::npos) << lastError (*db);
    // Nothing open, as after SQLite ended a transaction itself on a full disk: nothing is left to drop.
    EXPECT_EQ (db->rollbackTransaction (), kResultOk);
}

TEST_F (SqliteEngineTest, PreparesExactlyOneStatement)
{
    AutoPtr<ISqlConnection> db (openDatabase ());
    ASSERT_EQ (db->execute ("CREATE TABLE t (a)"), kResultOk);
    struct Case { const char* sql; bool prepares; };
    // A comment after a single statement is accepted, but a second statement, nothing, only a
    // comment, a syntax error or a null pointer are all refused.
    const Case cases[] = {
        {"SELECT a FROM t", true},
        {"SELECT a FROM t;  -- a comment after it", true},
        {"SELECT a FROM t; DELETE FROM t", false},
        {"", false},
        {"-- only a comment", false},
        {"SELEKT a FROM t", false},
        {nullptr, false},
    };
    for (const auto& c : cases)
    {
        AutoPtr<ISqlStatement> statement (db->prepare (c.sql));
        EXPECT_EQ (statement.get () != nullptr, c.prepares) << (c.sql ? c.sql : "(null)");
        if (!c.prepares)
        {
            // Every refusal leaves an error message on the connection.
            EXPECT_FALSE (lastError (*db).empty ()) << (c.sql ? c.sql : "(null)");
        }

        // The same text passed as a String must give the same answer.
        AutoPtr<ISqlStatement> fromString (db->prepareText (String (c.sql)));
        EXPECT_EQ (fromString.get () != nullptr, c.prepares) << (c.sql ? c.sql : "(null)") << " as a String";
    }
}

TEST_F (SqliteEngineTest, StatementsOutliveTheirConnectionObject)
{
    AutoPtr<ISqlConnection> db (openDatabase ());
    ASSERT_EQ (db->execute ("CREATE TABLE t (a); INSERT INTO t VALUES (3)"), kResultOk);
    AutoPtr<ISqlStatement> select (db->prepare ("SELECT a FROM t"));
    // Drops the test's connection object; the statement still runs its query and reads 3.
    db.release ();
    ISqlResults* rows = nullptr;
    ASSERT_EQ (select->getResults (&rows), kResultOk);
    Variant v;
    EXPECT_TRUE (rows->getValue (0, v));
    EXPECT_EQ (v.getInt (), 3);
    rows->release ();
}

} // namespace
} // namespace Tyx::Database
