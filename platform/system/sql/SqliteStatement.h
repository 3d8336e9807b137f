#pragma once

#include <string>

#include "tyx/core/database/ISqlEngine.h"
#include "sql/SqliteConnection.h"

struct sqlite3_stmt;

namespace Tyx::Sqlite {

/// A prepared SQLite statement and the state of its current run.
class SqliteStatement : public Unknown, public Database::ISqlStatement
{
public:
    /// Takes over the prepared handle; retains the connection.
    SqliteStatement (SqliteConnection& connection, sqlite3_stmt* handle);
    ~SqliteStatement () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ISqlStatement
    tresult bind (int32 index, const Variant& value) override;
    tresult execute () override;
    tresult getResults (Database::ISqlResults** results) override;
    tresult step () override;
    tresult reset () override;
    tresult clearBindings () override;
    int32 countParameters () override;

    /// Counts runs: results remember the run and the step they were made for.
    uint64 getStepCount () const { return stepCount; }
    bool isOnRow () const { return state == kOnRow; }      ///< the last step answered a row
    /// The current row's column as a value; false without a row or outside the columns.
    bool readColumn (int32 column, Variant& value);
    /// A text bound as the UTF-8 bytes it is (names the store writes itself), without a detour through UTF-16.
    tresult bindUTF8 (int32 index, const std::string& text);
    /// A text column of the current row as UTF-8; false when there is no row or the value is not text.
    bool readUTF8 (int32 column, std::string& text);
    int32 countColumns ();

private:
    enum State
    {
        kReady,         ///< reset: the next step starts a run
        kOnRow,         ///< the last step answered a row
        kDone,          ///< the run reached its end or failed; steps answer kResultFalse until reset
        kFailed
    };

    AutoPtr<SqliteConnection> connection;
    sqlite3_stmt* handle;
    State state = kReady;
    uint64 stepCount = 0;       ///< moves with every step and reset

    tresult bindText (int index, const Variant& value);
    tresult bindObject (int index, const Variant& value);
};

/// The rows of one run, read straight from the statement while it stays on that run and step.
class SqliteResults : public Unknown, public Database::ISqlResults
{
public:
    explicit SqliteResults (SqliteStatement& statement);   ///< retains it; current row: the statement's

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ISqlResults
    bool hasRow () override;
    bool next () override;
    int32 countColumns () override;
    bool getValue (int32 column, Variant& value) override;

private:
    AutoPtr<SqliteStatement> statement;
    uint64 position;            ///< the statement's step count this object last saw
};

} // namespace Tyx::Sqlite
