#pragma once

namespace Tyx {

namespace Database {
class SqlConnection;
}

/// One transaction of a framework SQL connection for as long as it lives: begun when made, rolled back when it
/// goes unless commit succeeded, so that no path out of a function leaves a transaction open.
class SqlTransaction
{
public:
    explicit SqlTransaction (Database::SqlConnection& connection);
    ~SqlTransaction ();                     ///< rolls back unless committed
    SqlTransaction (const SqlTransaction&) = delete;
    SqlTransaction& operator= (const SqlTransaction&) = delete;

    bool isBegun () const { return state == kOpen; }       ///< false when the connection refused to begin
    /// Writes the transaction; false (and rolled back at the end of the scope) when it was not begun or the
    /// commit failed.
    [[nodiscard]] bool commit ();

private:
    enum State { kFailedToBegin, kOpen, kCommitted };

    Database::SqlConnection& connection;
    State state;
};

} // namespace Tyx
