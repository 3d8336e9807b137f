#pragma once

// The interfaces of the outside SQL engine, shared by the framework's wrapper (SqlConnection, SqlStatement)
// and the module that implements them. Header-only: nothing here is compiled into either side.

#include "tyx/base/Variant.h"

namespace Tyx {
class IUrl;
class String;
} // namespace Tyx

namespace Tyx::Database {

class ISqlConnection;
class ISqlStatement;
class ISqlResults;

/// The class of the engine the plug-in manager makes (for ISqlEngine::iid).
inline constexpr UIDBytes kSqlEngineClassID = uidFromText ("{DA833DD2-7AC8-423F-89B7-E9B5490B0490}");

/// Opens databases. Made by class ID through the plug-in manager; handed back with its releaseInstance.
class ISqlEngine : public IUnknown
{
public:
    /// Opens the database in a "file" URL's file, creating an empty one when there is none: a new connection
    /// (count 1), or null when the URL is not an absolute file URL or the file cannot be opened as a database.
    virtual ISqlConnection* openConnection (const IUrl& file) = 0;

    static constexpr UIDBytes iid = uidFromText ("{DA2F2F30-5408-4E86-A955-2F93B2E266C8}");
};

/// One open database. Statements keep their connection (and so the database) alive.
class ISqlConnection : public IUnknown
{
public:
    /// A new prepared statement (count 1) for exactly one SQL statement, or null; see getLastError.
    virtual ISqlStatement* prepareText (const String& sql) = 0;
    /// The same for a UTF-8 text.
    virtual ISqlStatement* prepare (const char* sql) = 0;
    /// The engine's message for the last failure of this connection or its statements; empty when none.
    virtual void getLastError (String& message) = 0;
    /// Runs UTF-8 SQL text (one or more statements) at once, discarding rows; kResultFailed on an error.
    virtual tresult execute (const char* sql) = 0;
    virtual tresult beginTransaction () = 0;                ///< writes up to commit or rollback form one transaction
    virtual tresult commitTransaction () = 0;               ///< writes the transaction
    virtual tresult rollbackTransaction () = 0;             ///< drops the transaction
    virtual int64 getLastInsertID () = 0;                   ///< the row id of the last successful insert, 0 before one
    virtual int64 countChanges () = 0;                      ///< rows changed by the last insert, update or delete

    static constexpr UIDBytes iid = uidFromText ("{BD6C32FC-7AA7-424A-979D-28969DBCAAFF}");
};

/// One prepared statement. A run starts with its first step (or with getResults) and ends with reset; the
/// values bound stay bound across runs until other values are bound at the same index.
class ISqlStatement : public IUnknown
{
public:
    /// Binds a value to the parameter at a 0-based index: empty as NULL, integers, doubles, strings as text,
    /// an object offering IMemoryStream as a BLOB of its content. A statement in a run is reset first.
    /// kInvalidArgument for an index outside the parameters or a value of another kind.
    virtual tresult bind (int32 index, const Variant& value) = 0;
    /// Ends the current run: a statement not started since its last reset runs to its end first; then it is
    /// reset so that new values can be bound. kResultFailed when that run failed.
    virtual tresult execute () = 0;
    /// Starts a run unless one is under way and answers its rows from the current one on (a new object,
    /// count 1); kResultFailed (and null) when the first step failed.
    virtual tresult getResults (ISqlResults** results) = 0;
    /// One step: kResultOk with a row ready, kResultFalse when the run is done (again until reset),
    /// kResultFailed on an error.
    virtual tresult step () = 0;
    /// Back to the start; bound values stay.
    virtual tresult reset () = 0;
    /// Every parameter becomes NULL.
    virtual tresult clearBindings () = 0;
    virtual int32 countParameters () = 0;                   ///< the "?" parameters of the statement

    static constexpr UIDBytes iid = uidFromText ("{30D5F46A-72FE-42BF-B725-8EE860A3FA1F}");
};

/// The rows of one run of a statement, read while the run lasts: after the statement is reset, stepped by
/// someone else or run again, hasRow answers false.
class ISqlResults : public IUnknown
{
public:
    virtual bool hasRow () = 0;                             ///< a row is current
    virtual bool next () = 0;                               ///< moves to the next row; false at the end
    virtual int32 countColumns () = 0;                      ///< columns of the statement's rows
    /// The current row's column (0-based) by its stored kind: integer, double, string, a memory stream
    /// (IMemoryStream, positioned at its start) for a BLOB, empty for NULL. The value holds its own
    /// reference. False, with the value empty, without a row or for a column outside the row.
    virtual bool getValue (int32 column, Variant& value) = 0;

    static constexpr UIDBytes iid = uidFromText ("{847FAA4A-8A1D-4F13-AA5E-C38D8BB20817}");
};

} // namespace Tyx::Database
