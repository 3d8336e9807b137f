#include "sql/SqliteConnection.h"

#include "sql/SqliteStatement.h"
#include "tyx/strings/String.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/SystemModule.h"

#include <sqlite3.h>

namespace Tyx::Sqlite {

SqliteConnection* SqliteConnection::open (const char* path, int32 busyTimeoutMilliseconds, int32* code)
{
    if (code)
        *code = SQLITE_MISUSE;
    if (!path || !*path)
        return nullptr;
    sqlite3* db = nullptr;
    // No SQLITE_OPEN_URI: the path is a file name, whatever it looks like.
    int rc = sqlite3_open_v2 (path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
    {
        sqlite3_extended_result_codes (db, 1);
        sqlite3_busy_timeout (db, busyTimeoutMilliseconds);
        // SQLite reads the file only when first asked; a file that is not a database shows here, so that
        // opening it fails rather than the first statement.
        rc = sqlite3_exec (db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    }
    if (code)
        *code = rc;
    if (rc != SQLITE_OK)
    {
        sqlite3_close_v2 (db);      // a handle comes back even from a failed open
        return nullptr;
    }
    auto* connection = new SqliteConnection (db);
    if (!connection)
        sqlite3_close_v2 (db);
    return connection;
}

SqliteConnection::SqliteConnection (sqlite3* db)
: db (db)
{
}

SqliteConnection::~SqliteConnection ()
{
    // An open transaction that was never committed is rolled back by the close.
    sqlite3_close_v2 (db);
}

tresult SqliteConnection::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<Database::ISqlConnection> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

bool SqliteConnection::isBusy (int32 code)
{
    const int32 primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

tresult SqliteConnection::fail (int code)
{
    lastCode = code;
    // The connection's message belongs to its last call; a code it did not answer has only its general text.
    const char* message = sqlite3_extended_errcode (db) == code ? sqlite3_errmsg (db) : sqlite3_errstr (code);
    try
    {
        lastError = message ? message : "";
    }
    catch (...)
    {
        lastError.clear ();
    }
    return kResultFailed;
}

tresult SqliteConnection::fail (const char* message)
{
    lastCode = 0;
    try
    {
        lastError = message;
    }
    catch (...)
    {
        lastError.clear ();
    }
    return kResultFailed;
}

Database::ISqlStatement* SqliteConnection::prepare (const char* sql)
{
    if (!sql)
    {
        fail ("no SQL text");
        return nullptr;
    }
    sqlite3_stmt* handle = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2 (db, sql, -1, &handle, &tail);
    if (rc != SQLITE_OK)
    {
        fail (rc);
        return nullptr;
    }
    if (!handle)
    {
        fail ("the SQL text holds no statement");
        return nullptr;
    }
    // A second statement in the text would be dropped without a word: refuse the text instead.
    sqlite3_stmt* next = nullptr;
    if (tail && *tail && (sqlite3_prepare_v2 (db, tail, -1, &next, nullptr) != SQLITE_OK || next))
    {
        sqlite3_finalize (next);
        sqlite3_finalize (handle);
        fail ("the SQL text holds more than one statement");
        return nullptr;
    }
    auto* statement = new SqliteStatement (*this, handle);
    if (!statement)
    {
        sqlite3_finalize (handle);
        fail ("out of memory");
    }
    return statement;
}

Database::ISqlStatement* SqliteConnection::prepareText (const String& sql)
{
    // Prepared from the UTF-16 units themselves, with their count: a conversion that stopped at the first
    // unit it cannot convert would prepare a shorter, different statement.
    IString* text = sql.getText ();
    CharBuffer chars;
    if (text->getChars (chars) != kResultOk || !chars.chars)
    {
        fail ("the SQL text holds no statement");
        return nullptr;
    }
    int64 bytes = int64 (text->length ()) * 2;
    const void* start = chars.chars;
    const void* end = chars.chars + text->length ();
    sqlite3_stmt* handle = nullptr;
    const void* tail = nullptr;
    int rc = bytes > 0x7fffffff ? SQLITE_TOOBIG : sqlite3_prepare16_v2 (db, start, static_cast<int> (bytes), &handle, &tail);
    Database::ISqlStatement* statement = nullptr;
    if (rc != SQLITE_OK)
        fail (rc);
    else if (!handle)
        fail ("the SQL text holds no statement");
    else
    {
        sqlite3_stmt* next = nullptr;
        int rest = tail ? static_cast<int> (static_cast<const uint8*> (end) - static_cast<const uint8*> (tail)) : 0;
        if (rest > 0 && (sqlite3_prepare16_v2 (db, tail, rest, &next, nullptr) != SQLITE_OK || next))
        {
            sqlite3_finalize (next);
            sqlite3_finalize (handle);
            fail ("the SQL text holds more than one statement");
        }
        else if (!(statement = new SqliteStatement (*this, handle)))
        {
            sqlite3_finalize (handle);
            fail ("out of memory");
        }
    }
    text->releaseChars (chars);
    return statement;
}

void SqliteConnection::getLastError (String& message)
{
    message.clear ();
    if (!lastError.empty ())
        message.appendCString (Encoding::kUTF8, lastError.c_str ());
}

tresult SqliteConnection::execute (const char* sql)
{
    if (!sql)
        return fail ("no SQL text");
    int rc = sqlite3_exec (db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? kResultOk : fail (rc);
}

tresult SqliteConnection::beginTransaction ()
{
    return execute ("BEGIN");
}

tresult SqliteConnection::commitTransaction ()
{
    return execute ("COMMIT");
}

tresult SqliteConnection::rollbackTransaction ()
{
    // A transaction SQLite ended itself (a full disk, an I/O error) is rolled back already: nothing is left to
    // drop, and ROLLBACK would only answer that no transaction is open.
    if (!isInTransaction ())
        return kResultOk;
    return execute ("ROLLBACK");
}

void SqliteConnection::logFailure (const char* what) const
{
    const std::string text = std::string ("SQLite: ") + what + " of \"" + getFileName () + "\" failed: " + lastError;
    if (ILogger* logger = GetLogger ())
        logger->logCString (kLogError, text.c_str ());
}

bool SqliteConnection::isInTransaction () const
{
    return sqlite3_get_autocommit (db) == 0;
}

std::string SqliteConnection::getFileName () const
{
    const char* name = sqlite3_db_filename (db, "main");
    return name ? name : "";
}

int64 SqliteConnection::getLastInsertID ()
{
    return sqlite3_last_insert_rowid (db);
}

int64 SqliteConnection::countChanges ()
{
    return sqlite3_changes64 (db);
}

} // namespace Tyx::Sqlite
