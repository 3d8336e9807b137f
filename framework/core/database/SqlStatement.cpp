/*
 * Wraps one engine statement behind an owning pointer: prepare drops any earlier statement and
 * asks the connection's open engine connection for a new one, bind fills its parameters by index,
 * step walks the rows, execute ends and resets the run, and getResults fetches the rows. Every
 * call first checks for a statement, so after a failed prepare each call answers false,
 * kResultFailed or null, or does nothing, without reaching the engine. Copies and clones start
 * with no statement.
 */
#include "core/database/SqlStatement.h"

#include "core/database/SqlConnection.h"
#include "tyx/strings/String.h"

namespace Tyx::Database {

TYX_DEFINE_CLASS_HIDDEN (SqlStatement, Object);

// Only the Object part is copied; the statement member is default-made and so empty.
SqlStatement::SqlStatement (const SqlStatement& other)
: Object (other)
{
}

bool SqlStatement::prepare (SqlConnection& connection, const char* sql)
{
    // Released first, so a failed prepare never leaves the statement of an earlier text behind.
    statement.release ();
    // A null text on an open connection also ends with no statement.
    if (ISqlConnection* open = connection.getConnection (); open && sql)
        statement = adopt (open->prepare (sql));
    return statement != nullptr;
}

bool SqlStatement::prepare (SqlConnection& connection, const String& sql)
{
    statement.release ();
    if (ISqlConnection* open = connection.getConnection ())
        statement = adopt (open->prepareText (sql));
    return statement != nullptr;
}

bool SqlStatement::bind (const Variant* values, int32 count)
{
    // A count of 0 with null values passes this check, binds nothing and answers true.
    if (!statement || count < 0 || (count > 0 && !values))
        return false;
    // Later values are still bound after a failure, so the statement differs from what the caller asked
    // only where binding failed; the answer tells the caller that it does.
    bool bound = true;
    for (int32 i = 0; i < count; i++)
        if (statement->bind (i, values[i]) != kResultOk)
            bound = false;
    return bound;
}

void SqlStatement::execute ()
{
    if (statement)
        statement->execute ();
}

tresult SqlStatement::step ()
{
    return statement ? statement->step () : kResultFailed;
}

ISqlResults* SqlStatement::getResults ()
{
    if (!statement)
        return nullptr;
    ISqlResults* results = nullptr;
    // Only a kResultOk answer hands the rows on; any pointer written on another answer is dropped.
    if (statement->getResults (&results) != kResultOk)
        return nullptr;
    return results;
}

Object* SqlStatement::clone () const
{
    // Through the copy constructor, so the clone has nothing prepared.
    return new SqlStatement (*this);
}

} // namespace Tyx::Database
