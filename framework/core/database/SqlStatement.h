#pragma once

#include "tyx/core/database/ISqlEngine.h"
#include "core/objects/Object.h"

namespace Tyx::Database {

class SqlConnection;

/// One prepared statement of a connection. Values reach it only through bind, never through its text.
class SqlStatement : public Object
{
    TYX_DECLARE_CLASS (SqlStatement, Object)

public:
    SqlStatement () = default;                          ///< no statement
    SqlStatement (const SqlStatement& other);           ///< no statement: a prepared one is never shared
    SqlStatement& operator= (const SqlStatement&) = delete;

    /// Releases the previous statement, then prepares the UTF-8 text on the connection; false (and no
    /// statement) when the connection is closed or the text does not prepare.
    bool prepare (SqlConnection& connection, const char* sql);
    /// The same for a String text.
    bool prepare (SqlConnection& connection, const String& sql);
    bool isPrepared () const { return statement != nullptr; }  ///< a statement is prepared

    /// Binds values[i] to the parameter at index i for every i in 0..count-1, in order. False without a
    /// statement, for a negative count or null values, and when any value fails to bind.
    bool bind (const Variant* values, int32 count);
    /// Ends the current run (running a statement not yet started) and resets it for new values.
    void execute ();
    /// One step of the run: kResultOk with a row, kResultFalse when done, kResultFailed on an error or
    /// without a statement.
    tresult step ();
    /// The rows of the current run (a new reference for the caller), or null without a statement or when
    /// the run failed.
    ISqlResults* getResults ();

    ISqlStatement* getStatement () const { return statement; }     ///< borrowed; null without a statement

    // Object
    Object* clone () const override;                    ///< a new statement object with nothing prepared

private:
    AutoPtr<ISqlStatement> statement;
};

} // namespace Tyx::Database
