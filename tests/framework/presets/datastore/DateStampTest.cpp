/*
 * Checks makeDateStamp against rows that an outside Python model prints, each row giving a
 * DateTime's seven fields and the stamp expected for them. It then checks a few properties
 * directly: the stamp of a default DateTime, that stamps step by 86400 per day across a month's
 * end and a year's end, and that milliseconds never change a stamp.
 */
#include "presets/datastore/DateStamp.h"
#include "support/TreeFolders.h"
#include "support/OutsideTool.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Tyx {
namespace {

TEST (DateStamp, MatchesTheModelAndOrdersDays)
{
    std::string output;
    const std::string command = std::string ("python3 '") + Testing::sourceFolder () + "/tests/framework/presets/datastore/stamp_table.py'";
    ASSERT_EQ (Testing::runCommand (command, output), 0) << output;
    std::istringstream rows (output);
    int count = 0;
    // count grows once per line read, so output with more or fewer rows than the model's twelve
    // fails the count below.
    for (std::string line; std::getline (rows, line); count++)
    {
        std::istringstream words (line);
        DateTime time;
        long long expected = 0;
        words >> time.year >> time.month >> time.day >> time.hour >> time.minute >> time.second >> time.millisecond >> expected;
        ASSERT_TRUE (words) << line;
        EXPECT_EQ (makeDateStamp (time), expected) << line;
    }
    EXPECT_EQ (count, 12);

    // What the stamps are for: the untouched value, a month's end, a year's end, milliseconds.
    EXPECT_EQ (makeDateStamp (DateTime ()), 61035465600LL);
    const auto at = [] (int32 year, int32 month, int32 day, int32 millisecond = 0) {
        DateTime time;
        time.year = year, time.month = month, time.day = day, time.millisecond = millisecond;
        return makeDateStamp (time);
    };
    // 30 November to 1 December is two days apart, so the stamps differ by 2 * 86400.
    EXPECT_EQ (at (2024, 12, 1) - at (2024, 11, 30), 2 * 86400);
    EXPECT_EQ (at (2025, 1, 1) - at (2024, 12, 31), 86400);
    EXPECT_EQ (at (2025, 3, 4, 1), at (2025, 3, 4, 999));
}

} // namespace
} // namespace Tyx
