#pragma once

namespace Tyx::Database {

class SqlConnection;

/// One transaction of a connection for as long as it lives: begun when made, rolled back when it goes unless
/// commit succeeded, so that no path out of a function leaves a transaction open or half written.
class SqlTransaction
{
public:
    /// BEGIN: the write lock is taken by the first write.
    explicit SqlTransaction (SqlConnection& connection);
    ~SqlTransaction ();                     ///< rolls back unless committed or rolled back
    SqlTransaction (const SqlTransaction&) = delete;
    SqlTransaction& operator= (const SqlTransaction&) = delete;

    bool isBegun () const { return state == kOpen; }       ///< false when the connection refused to begin
    /// Writes the transaction; false (and rolled back at the end of the scope) when it was not begun or the
    /// commit failed.
    [[nodiscard]] bool commit ();
    /// Drops the transaction now; false when the rollback failed, which is said on the log.
    bool rollback ();

private:
    enum State { kFailedToBegin, kOpen, kEnded };

    SqlConnection& connection;
    State state;
};

} // namespace Tyx::Database
