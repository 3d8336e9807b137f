#include "core/database/SqlConnection.h"
#include "core/database/SqlTransaction.h"
#include "core/url/Url.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace Tyx::Database {
namespace {

TEST (SqlTransaction, RollsBackAtTheEndOfItsScopeUnlessCommitted)
{
    Testing::TempFolder folder;
    Url file;
    file.fromPOSIXPath ((folder.path () + "/scoped.db").c_str (), IUrl::kFile);
    SqlConnection connection;
    ASSERT_TRUE (connection.open (file));
    ASSERT_TRUE (connection.execute ("CREATE TABLE t (x UNIQUE)"));
    {
        SqlTransaction dropped (connection);
        ASSERT_TRUE (dropped.isBegun ());
        ASSERT_TRUE (connection.execute ("INSERT INTO t VALUES (1)"));
    }
    {
        // Begins only when the first one is gone; the row is new again only when it was rolled back.
        SqlTransaction kept (connection);
        EXPECT_TRUE (kept.isBegun ());
        EXPECT_TRUE (connection.execute ("INSERT INTO t VALUES (1)"));
        EXPECT_TRUE (kept.commit ());
    }
    EXPECT_FALSE (connection.execute ("INSERT INTO t VALUES (1)"));    // committed: now a duplicate
}

} // namespace
} // namespace Tyx::Database
