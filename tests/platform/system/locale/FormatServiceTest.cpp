#include "tyx/system/IFormatService.h"
#include "tyx/system/ILocaleManager.h"
#include "tyx/system/SystemModule.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

using namespace Tyx;
using Tyx::Testing::utf8;

namespace {

DateTime dateTime (int32 year, int32 month, int32 day, int32 hour = 0, int32 minute = 0, int32 second = 0)
{
    DateTime value;
    value.year = year;
    value.month = month;
    value.day = day;
    value.hour = hour;
    value.minute = minute;
    value.second = second;
    return value;
}

IFormatService& service ()
{
    return *GetLocaleManager ()->getFormatService ();
}

struct NumberCase { double value; const char* expected; };

const NumberCase kByteSizes[] = {
    {0, "0 bytes"},
    {1, "1 byte"},
    {999, "999 bytes"},
    {999.6, "1.0 KB"},              // whole bytes first
    {1000, "1.0 KB"},
    {1049, "1.0 KB"},
    {1050, "1.1 KB"},               // tenths round half up
    {1536, "1.5 KB"},
    {999949, "999.9 KB"},
    {999950, "1.0 MB"},             // rounds to 1000.0 KB: the next unit instead
    {1.5e6, "1.5 MB"},
    {3.25e9, "3.3 GB"},
    {4e12, "4.0 TB"},
    {7.77e15, "7.8 PB"},
    {9.1e18, "9.1 EB"},
    {-1536, "-1.5 KB"},
    {-0.2, "0 bytes"},              // no sign on a value that rounds to nothing
};

const NumberCase kDurations[] = {
    {0, "0:00"},
    {0.4, "0:00"},
    {0.5, "0:01"},                  // half away from zero
    {5, "0:05"},
    {65, "1:05"},
    {754, "12:34"},
    {3599.4, "59:59"},
    {3600, "1:00:00"},
    {3723, "1:02:03"},
    {100 * 3600 + 1, "100:00:01"},  // hours do not roll into days
    {-30, "-0:30"},
    {-0.4, "0:00"},
};

void expectNumbersInCLocale ()
{
    String text;
    for (const auto& c : kByteSizes)
    {
        EXPECT_EQ (service ().formatByteSize (text, c.value, 0), kResultOk) << c.value;
        EXPECT_EQ (utf8 (text), c.expected) << c.value;
    }
    for (const auto& c : kDurations)
    {
        EXPECT_EQ (service ().formatDuration (text, c.value, 0), kResultOk) << c.value;
        EXPECT_EQ (utf8 (text), c.expected) << c.value;
    }
}

} // namespace

TEST (FormatService, WritesByteSizesInDecimalUnits)
{
    expectNumbersInCLocale ();
}

TEST (FormatService, RefusesNumbersWithoutText)
{
    const double bad[] = {std::numeric_limits<double>::quiet_NaN (), std::numeric_limits<double>::infinity (),
                          -std::numeric_limits<double>::infinity (), 1e19, -1e300};
    for (double value : bad)
    {
        String text ("old");
        EXPECT_EQ (service ().formatByteSize (text, value, 0), kInvalidArgument) << value;
        EXPECT_TRUE (text.isEmpty ()) << value;
        text = "old";
        EXPECT_EQ (service ().formatDuration (text, value, 0), kInvalidArgument) << value;
        EXPECT_TRUE (text.isEmpty ()) << value;
    }
}

TEST (FormatService, WritesDatesAndTimes)
{
    String text;
    const DateTime value = dateTime (2009, 3, 7, 8, 5, 9);
    service ().formatDate (text, value, 0);
    EXPECT_EQ (utf8 (text), "2009-03-07");
    service ().formatDate (text, value, IFormatService::kLongDate);
    EXPECT_EQ (utf8 (text), "7 March 2009");
    service ().formatTime (text, value, 0);
    EXPECT_EQ (utf8 (text), "08:05:09");

    // A month no calendar has keeps its number instead of indexing past the month names.
    const int32 months[] = {0, 13, -1, std::numeric_limits<int32>::min ()};
    for (int32 month : months)
    {
        EXPECT_EQ (service ().formatDate (text, dateTime (2009, month, 7), IFormatService::kLongDate), kResultOk);
        EXPECT_EQ (text.index ("March"), -1) << month;
        EXPECT_NE (text.index ("2009-"), -1) << month;
    }
}

namespace {

// The service compares with the local clock: the tests pin the zone to UTC (no daylight-saving steps) and
// build their values from the same clock.
class RelativeTime : public ::testing::Test
{
protected:
    void SetUp () override
    {
        const char* zone = std::getenv ("TZ");
        savedZone = zone ? std::make_pair (true, std::string (zone)) : std::make_pair (false, std::string ());
        ::setenv ("TZ", "UTC", 1);
        ::tzset ();
    }

    void TearDown () override
    {
        savedZone.first ? ::setenv ("TZ", savedZone.second.c_str (), 1) : ::unsetenv ("TZ");
        ::tzset ();
    }

    static int64 clockSeconds ()
    {
        timespec clock {};
        ::clock_gettime (CLOCK_REALTIME, &clock);
        return clock.tv_sec;
    }

    static DateTime at (int64 seconds)
    {
        const time_t moment = static_cast<time_t> (seconds);
        tm fields {};
        ::gmtime_r (&moment, &fields);
        return dateTime (fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                         fields.tm_sec);
    }

    // The service's text for a value made from the clock's current second; tried again when the clock
    // moved on to the next second meanwhile, so the distance is exact.
    template <class MakeValue>
    static std::string relative (MakeValue makeValue)
    {
        String text;
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            const int64 now = clockSeconds ();
            const DateTime value = makeValue (now);
            service ().formatRelativeTime (text, value, 0);
            if (clockSeconds () == now)
                break;
        }
        return utf8 (text);
    }

    std::pair<bool, std::string> savedZone;
};

} // namespace

TEST_F (RelativeTime, TellsHowLongAgo)
{
    struct Case { int64 secondsAgo; const char* expected; };
    const Case cases[] = {
        {0, "just now"},
        {59, "just now"},
        {-59, "just now"},
        {60, "1 minute ago"},
        {1800 + 59, "30 minutes ago"},
        {3600, "1 hour ago"},
        {86399, "23 hours ago"},                 // under a day the hours count, whatever the calendar says
        {86400, "yesterday"},
        {2 * 86400, "2 days ago"},
        {6 * 86400, "6 days ago"},
        {-300, "in 5 minutes"},
        {-7200, "in 2 hours"},
        {-86400, "tomorrow"},
        {-3 * 86400, "in 3 days"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (relative ([&] (int64 now) { return at (now - c.secondsAgo); }), c.expected) << c.secondsAgo;
}

TEST_F (RelativeTime, GivesTheDateBeyondAWeek)
{
    String date;
    const std::string text = relative ([&] (int64 now) {
        const DateTime value = at (now - 8 * 86400);
        service ().formatDate (date, value, 0);
        return value;
    });
    EXPECT_EQ (text, utf8 (date));
    EXPECT_EQ (text.size (), 10u) << text;
}

TEST_F (RelativeTime, RollsFieldsOutsideTheCalendarOn)
{
    // Month 13 of last year is January of this year.
    EXPECT_EQ (relative ([] (int64 now) {
                   DateTime value = at (now);
                   value.year -= 1;
                   value.month += 12;
                   return value;
               }),
               "just now");
    // Day fields one off today's, unnormalised: on the first or last of a month they leave it (day 0 is the
    // last day of the month before).
    EXPECT_EQ (relative ([] (int64 now) {
                   DateTime value = at (now);
                   value.day -= 1;
                   return value;
               }),
               "yesterday");
    EXPECT_EQ (relative ([] (int64 now) {
                   DateTime value = at (now);
                   value.day += 1;
                   return value;
               }),
               "tomorrow");

    // Field values far outside any calendar still give a text and no overflow.
    String text;
    const DateTime extreme = dateTime (std::numeric_limits<int32>::max (), std::numeric_limits<int32>::max (),
                                       std::numeric_limits<int32>::min (), std::numeric_limits<int32>::max ());
    EXPECT_EQ (service ().formatRelativeTime (text, extreme, 0), kResultOk);
    EXPECT_FALSE (text.isEmpty ());
    const DateTime lowest = dateTime (std::numeric_limits<int32>::min (), std::numeric_limits<int32>::min (),
                                      std::numeric_limits<int32>::min (), std::numeric_limits<int32>::min (),
                                      std::numeric_limits<int32>::min (), std::numeric_limits<int32>::min ());
    EXPECT_EQ (service ().formatRelativeTime (text, lowest, 0), kResultOk);
    EXPECT_FALSE (text.isEmpty ());
}

namespace {

// Switches the process to a locale whose decimal mark is ",", through the environment as a user would. When
// the system has no such locale it is compiled from the system's locale sources into a private folder.
class OtherProcessLocale : public ::testing::Test
{
protected:
    void SetUp () override
    {
        saveVariable ("LANG");
        saveVariable ("LC_ALL");
        saveVariable ("LOCPATH");
        ::setenv ("LANG", "de_DE.UTF-8", 1);
        ::setenv ("LC_ALL", "de_DE.UTF-8", 1);
        if (!std::setlocale (LC_ALL, ""))
        {
            folder.emplace ("tyx-locale");
            if (folder->isValid ())
            {
                const std::string command =
                    "localedef -i de_DE -f UTF-8 '" + folder->path ("de_DE.UTF-8") + "' >/dev/null 2>&1";
                if (std::system (command.c_str ()) == 0)
                {
                    ::setenv ("LOCPATH", folder->path ().c_str (), 1);
                    std::setlocale (LC_ALL, "");
                }
            }
        }
        const lconv* conventions = std::localeconv ();
        if (!conventions || std::string (conventions->decimal_point) != ",")
            GTEST_SKIP () << "no locale with \",\" as decimal mark could be set up (localedef, de_DE sources)";
    }

    void TearDown () override
    {
        for (const auto& [name, value] : saved)
            value.empty () ? ::unsetenv (name.c_str ()) : ::setenv (name.c_str (), value.c_str (), 1);
        std::setlocale (LC_ALL, "C");
        folder.reset ();
    }

    void saveVariable (const char* name)
    {
        const char* value = std::getenv (name);
        saved.emplace_back (name, value ? value : "");
    }

    std::vector<std::pair<std::string, std::string>> saved;
    std::optional<Testing::TempFolder> folder;     ///< the compiled locale, when the system had none
};

} // namespace

TEST_F (OtherProcessLocale, KeepsTheSameNumbers)
{
    char probe[32];
    std::snprintf (probe, sizeof (probe), "%.1f", 1.5);
    ASSERT_STREQ (probe, "1,5");        // the locale really is in effect for the C library

    expectNumbersInCLocale ();
    String text;
    service ().formatDate (text, dateTime (2009, 3, 7), IFormatService::kLongDate);
    EXPECT_EQ (utf8 (text), "7 March 2009");
    EXPECT_STREQ (GetLocaleManager ()->getLanguage (), "de");
}
