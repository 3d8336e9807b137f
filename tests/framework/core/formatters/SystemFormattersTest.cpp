/*
 * Checks the six system formatters (Percent, Duration, ByteSize, DateTime, PortableDateTime and
 * TimeAgo) by the text they print and read back, and checks that the formatter factory builds each
 * one from its registered name. Most checks go through printedWith, which starts the output as
 * "untouched" and marks any print that returns false with "(false) ". A formatter that declines
 * therefore shows up differently from one that prints empty text. Date-time values reach the
 * formatters in two ways: as plain DateTime structs, or wrapped in DateTimeObject, which hands
 * them out through IDateTime. The operator== and operator<< below let DateTime values go straight
 * into EXPECT_EQ.
 */
#include "core/boxed/IDateTime.h"
#include "core/diagnostics/FormatterFactory.h"
#include "core/formatters/SystemFormatters.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <string>

using namespace Tyx;
using Tyx::Testing::utf8;

namespace Tyx {

// For the checks' messages (found by argument-dependent lookup).
bool operator== (const Tyx::DateTime& a, const Tyx::DateTime& b)
{
    // Compares all seven fields, millisecond included, so a scan that drops, adds or misreads any
    // part fails the equality checks below.
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second && a.millisecond == b.millisecond;
}

std::ostream& operator<< (std::ostream& stream, const Tyx::DateTime& v)
{
    // Writes the raw fields without padding, such as 2009/3/7 8:5:9.4, so a failure message shows
    // the numbers themselves rather than any formatter's rendering of them.
    return stream << v.year << '/' << v.month << '/' << v.day << ' ' << v.hour << ':' << v.minute << ':' << v.second
                  << '.' << v.millisecond;
}

} // namespace Tyx

namespace {

// The time parts default to zero, so a date alone, such as dateTime (2009, 3, 7), already stands
// for midnight in the expectations.
Tyx::DateTime dateTime (int32 year, int32 month, int32 day, int32 hour = 0, int32 minute = 0, int32 second = 0,
                        int32 ms = 0)
{
    Tyx::DateTime value;
    value.year = year;
    value.month = month;
    value.day = day;
    value.hour = hour;
    value.minute = minute;
    value.second = second;
    value.millisecond = ms;
    return value;
}

// A date-time object as variants carry one; `partial` fills only the date, as an object that keeps less would.
class DateTimeObject : public Unknown, public IDateTime
{
public:
    // The object's stored value is public, so tests can check what setDateTime wrote into it.
    explicit DateTimeObject (const Tyx::DateTime& value, bool partial = false) : value (value), partial (partial) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        // Only IDateTime is answered here; every other interface id goes to Unknown. That is how
        // the formatters tell this object apart from PlainObject.
        if (answerInterface<IDateTime> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    // Both methods forward to Unknown, so the object keeps one reference count however it is
    // reached.
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    tresult setDateTime (const Tyx::DateTime& newValue) override
    {
        // Stores the whole struct even when partial is set; partial only limits what getDateTime
        // hands out.
        value = newValue;
        return kResultOk;
    }
    tresult getDateTime (Tyx::DateTime& result) override
    {
        // Only the date fields are written; the caller's hour through millisecond keep whatever
        // the caller put there. The formatter tests expect 00:00:00 from such an object, so the
        // formatters must zero their struct before asking.
        if (partial)
        {
            result.year = value.year;
            result.month = value.month;
            result.day = value.day;
        }
        else
            result = value;
        return kResultOk;
    }

    Tyx::DateTime value;
    bool partial;
};

// Some object that is no date-time.
class PlainObject : public Unknown
{};

// A false return adds the marker but keeps the text. So a formatter that refuses without writing
// reads "(false) untouched", while a true return with empty output reads "".
std::string printedWith (IFormatter& formatter, const Variant& value)
{
    String text ("untouched");
    return formatter.print (text, value) ? utf8 (text) : "(false) " + utf8 (text);
}

} // namespace

TEST (PercentFormatter, RoundsHalfAwayFromZero)
{
    struct Case { Variant value; const char* expected; };
    // The value is scaled by 100 and rounded half away from zero. For example, 0.255 becomes 25.5
    // and prints as 26%, -0.255 prints as -26%, and 0.005 becomes 0.5 and prints as 1%. Integers
    // are scaled too, so 1 gives 100%. Text is not converted to a number, and NaN gives 0%.
    // Out-of-range results and infinity are clamped to the 32-bit limits.
    const Case cases[] = {
        {Variant (0.5), "50%"},
        {Variant (0.255), "26%"},
        {Variant (-0.255), "-26%"},
        {Variant (0.004), "0%"},
        {Variant (0.005), "1%"},
        {Variant (-0.005), "-1%"},
        {Variant (-0.004), "0%"},
        {Variant (0.0), "0%"},
        {Variant (int64 (1)), "100%"},
        {Variant (int32 (-3)), "-300%"},
        {Variant (String ("0.5"), true), "0%"},      // no number
        {Variant (), "0%"},
        {Variant (1e12), "2147483647%"},             // limited to 32 bits, not undefined
        {Variant (-1e12), "-2147483648%"},
        {Variant (std::nan ("")), "0%"},
        {Variant (std::numeric_limits<double>::infinity ()), "2147483647%"},
    };
    Format::Percent percent;
    // Percent is the only formatter here that reports itself normalized; the factory test checks
    // all six.
    EXPECT_TRUE (percent.isNormalized ());
    for (const auto& c : cases)
        EXPECT_EQ (printedWith (percent, c.value), c.expected) << c.value.asDouble ();
}

TEST (PercentFormatter, ReadsPercentagesBack)
{
    struct Case { const char* text; double expected; };
    // Scanning divides by 100, with or without a trailing percent sign. Leading space is skipped,
    // and a comma works as a decimal point, so "12,5" gives 0.125. The result is always a float.
    const Case cases[] = {
        {"26", 0.26}, {"26%", 0.26}, {"-26%", -0.26}, {" 50", 0.5}, {"12.5", 0.125}, {"12,5", 0.125}, {"0", 0.0},
    };
    Format::Percent percent;
    for (const auto& c : cases)
    {
        Variant value;
        ASSERT_TRUE (percent.scan (value, c.text)) << c.text;
        ASSERT_TRUE (value.isFloat ()) << c.text;
        EXPECT_DOUBLE_EQ (value.getFloat (), c.expected) << c.text;
    }

    // What it prints reads back to the rounded value.
    for (double original : {0.0, 0.26, -0.74, 1.0})
    {
        String text;
        percent.print (text, Variant (original));
        Variant value;
        ASSERT_TRUE (percent.scan (value, text)) << utf8 (text);
        EXPECT_DOUBLE_EQ (value.getFloat (), original) << utf8 (text);
    }

    for (const char* text : {"", "abc", "%"})
    {
        // A failed scan must leave the variant as it was, so it is seeded with an integer that the
        // scan would never produce.
        Variant value (int64 (7));
        EXPECT_FALSE (percent.scan (value, text)) << text;
        EXPECT_EQ (value.getInt (), 7) << text;          // unchanged
    }
}

TEST (DurationFormatter, PrintsTheLocaleTextAndReadsSeconds)
{
    // Seconds print as h:mm:ss once there is an hour, otherwise as m:ss. For example, 3723 is 1 h
    // 2 min 3 s and prints as "1:02:03", while 65 prints as "1:05". A text variant counts as zero
    // seconds. NaN yields empty text, but print still returns true, since there is no "(false)"
    // marker.
    Format::Duration duration;
    EXPECT_FALSE (duration.isNormalized ());
    EXPECT_EQ (printedWith (duration, Variant (3723.0)), "1:02:03");
    EXPECT_EQ (printedWith (duration, Variant (int64 (65))), "1:05");
    EXPECT_EQ (printedWith (duration, Variant (String ("65"), true)), "0:00");
    EXPECT_EQ (printedWith (duration, Variant (std::nan (""))), "");       // no text, still printed
    // 754 seconds is 12 minutes 34 seconds. The static helper gives the same text as the formatter
    // object.
    EXPECT_EQ (utf8 (Format::Duration::printDuration (Variant (754.0))), "12:34");

    Variant value;
    // Scanning takes a plain number of seconds, not the printed h:mm:ss form, and stores it as a
    // float.
    ASSERT_TRUE (duration.scan (value, "12.5"));
    EXPECT_EQ (value.getFloat (), 12.5);
    value = Variant (int64 (7));
    EXPECT_FALSE (duration.scan (value, "soon"));
    EXPECT_EQ (value.getInt (), 7);
}

TEST (ByteSizeFormatter, PrintsTheLocaleTextAndReadsNothing)
{
    Format::ByteSize byteSize;
    EXPECT_EQ (printedWith (byteSize, Variant (int64 (1536))), "1.5 KB");
    // A whole value of one prints with the singular unit and no decimal.
    EXPECT_EQ (printedWith (byteSize, Variant (1.0)), "1 byte");
    EXPECT_EQ (utf8 (Format::ByteSize::printByteSize (Variant (int64 (3250000000LL)))), "3.3 GB");
    Variant value (int64 (7));
    // ByteSize never reads text back, not even its own output, and it leaves the variant
    // untouched.
    EXPECT_FALSE (byteSize.scan (value, "1.5 KB"));
    EXPECT_EQ (value.getInt (), 7);
}

TEST (DateTimeFormatter, JoinsDateAndTimeOnlyWhenBothHaveText)
{
    // The 4 ms in this value never appear, because the time form stops at seconds.
    const Tyx::DateTime value = dateTime (2009, 3, 7, 8, 5, 9, 4);
    struct Case { int32 flags; const char* expected; };
    // kDate and kTime each add their own part, joined by a single space when both have text.
    // kLongDate only changes how the date is written: without kDate it adds nothing, so kLongDate
    // | kTime prints only the time. With no flags the result is empty.
    const Case cases[] = {
        {Format::DateTime::kDate, "2009-03-07"},
        {Format::DateTime::kTime, "08:05:09"},
        {Format::DateTime::kDate | Format::DateTime::kTime, "2009-03-07 08:05:09"},
        {Format::DateTime::kDate | Format::DateTime::kLongDate, "7 March 2009"},
        {Format::DateTime::kLongDate | Format::DateTime::kTime, "08:05:09"},     // the long form is of the date
        {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ (utf8 (Format::DateTime::printDateTime (value, c.flags)), c.expected) << c.flags;
}

TEST (DateTimeFormatter, PrintsDateTimeObjectsAndNothingElse)
{
    Format::DateTime formatter;
    AutoPtr<DateTimeObject> object (new DateTimeObject (dateTime (2009, 3, 7, 8, 5, 9, 4)));
    // The cast goes through IDateTime, so the variant holds the IUnknown of that interface.
    // Without flags, the formatter prints date and time.
    EXPECT_EQ (printedWith (formatter, Variant (static_cast<IUnknown*> (static_cast<IDateTime*> (object.get ())))),
               "2009-03-07 08:05:09");

    // What the object does not fill is midnight.
    AutoPtr<DateTimeObject> dateOnly (new DateTimeObject (dateTime (2010, 12, 24, 18, 30), true));
    // The object was made with 18:30, but as a partial object it reports only the date, so the
    // time prints as midnight.
    EXPECT_EQ (printedWith (formatter, Variant (static_cast<IUnknown*> (static_cast<IDateTime*> (dateOnly.get ())))),
               "2010-12-24 00:00:00");

    AutoPtr<PlainObject> plain (new PlainObject);
    // A plain object, a number and an empty variant all print as empty text with a true result, so
    // none of them gets the "(false)" marker.
    EXPECT_EQ (printedWith (formatter, Variant (static_cast<IUnknown*> (plain.get ()))), "");
    EXPECT_EQ (printedWith (formatter, Variant (2.5)), "");
    EXPECT_EQ (printedWith (formatter, Variant ()), "");
    Variant value;
    // The scan is refused even for text in the formatter's own output form.
    EXPECT_FALSE (formatter.scan (value, "2009-03-07 08:05:09"));
}

TEST (PortableDateTimeFormatter, WritesTheFixedForm)
{
    struct Case { Tyx::DateTime value; const char* expected; };
    // The year is padded to four digits, month, day, hour, minute and second to two, and
    // milliseconds to three. These widths are minimums, so 12345 and 1000 print in full. The sign
    // takes one of the padded places: a year of -1 prints as "-001", while a month of -2 fills
    // both of its places and prints as "-2".
    const Case cases[] = {
        {dateTime (2009, 3, 7, 8, 5, 9, 4), "2009/03/07 08:05:09.004"},
        {dateTime (1900, 1, 1), "1900/01/01 00:00:00.000"},
        {dateTime (12345, 99, 100, 24, 60, 61, 1000), "12345/99/100 24:60:61.1000"},   // widths are minimums
        {dateTime (-1, -2, 3), "-001/-2/03 00:00:00.000"},
        {dateTime (std::numeric_limits<int32>::min (), std::numeric_limits<int32>::min (),
                   std::numeric_limits<int32>::min (), std::numeric_limits<int32>::min (),
                   std::numeric_limits<int32>::min (), std::numeric_limits<int32>::min (),
                   std::numeric_limits<int32>::min ()),
         "-2147483648/-2147483648/-2147483648 -2147483648:-2147483648:-2147483648.-2147483648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (utf8 (Format::PortableDateTime::print (c.value)), c.expected) << c.value;
}

TEST (PortableDateTimeFormatter, ReadsTheFixedFormAsFarAsItGoes)
{
    struct Case { const char* text; Tyx::DateTime expected; };
    // Each field is read as digits up to its width, and the reader stops at the first text that
    // does not fit. The fields it did not reach become zero, and scan still returns true. For
    // example, "12345/01/01" reads "1234" as the year, then finds "5" where "/" must stand and
    // stops, leaving month and the rest at 0. Milliseconds take three digits, so "12345" gives
    // 123.
    const Case cases[] = {
        {"2009/03/07 08:05:09.004", dateTime (2009, 3, 7, 8, 5, 9, 4)},
        {"2009/03/07", dateTime (2009, 3, 7, 0, 0, 0, 0)},
        {"2009/3/7 8:5:9.4", dateTime (2009, 3, 7, 8, 5, 9, 4)},
        {"2009/03/07T08:05", dateTime (2009, 3, 7, 0, 0, 0, 0)},     // "T" is no white space
        {"2009/03/0708:05:09", dateTime (2009, 3, 7, 8, 5, 9, 0)},   // the day is two digits at most; the space matches none
        {"  2009 / 03", dateTime (2009, 0, 0, 0, 0, 0, 0)},          // space before a separator does not match it
        {"12345/01/01", dateTime (1234, 0, 0, 0, 0, 0, 0)},          // four digits of year, then "5" is no "/"
        {"2009/03/07 08:05:09.12345", dateTime (2009, 3, 7, 8, 5, 9, 123)},
        {"-001/-2/+3", dateTime (-1, -2, 3, 0, 0, 0, 0)},
        {"99999999999999999999", dateTime (9999, 0, 0, 0, 0, 0, 0)},
        {"", dateTime (0, 0, 0, 0, 0, 0, 0)},
        {"yesterday", dateTime (0, 0, 0, 0, 0, 0, 0)},
        {"2009/\xc3\xa4", dateTime (2009, 0, 0, 0, 0, 0, 0)},
    };
    for (const auto& c : cases)
    {
        // The struct is preset to non-zero values so the zeros in every expectation prove that
        // scan clears the fields it does not fill.
        Tyx::DateTime value = dateTime (1, 2, 3, 4, 5, 6, 7);
        String text;
        text.appendCString (Encoding::kUTF8, c.text);
        EXPECT_TRUE (Format::PortableDateTime::scan (value, text)) << c.text;
        EXPECT_EQ (value, c.expected) << c.text;
    }

    // Only the first 255 characters are read.
    String longText (String (" "), 250);
    longText.appendASCII ("2009/03/07");
    Tyx::DateTime value = dateTime (1, 2, 3);
    // The text is 250 spaces followed by "2009/03/07". Within the first 255 characters the reader
    // sees the spaces, "2009" and the "/", but no month digits, so only the year is set.
    EXPECT_TRUE (Format::PortableDateTime::scan (value, longText));
    EXPECT_EQ (value, dateTime (2009, 0, 0, 0, 0, 0, 0));

    // What it writes reads back.
    const Tyx::DateTime original = dateTime (2024, 2, 29, 23, 59, 58, 999);
    // The chosen date is a leap day with the largest time parts, so every field needs its full
    // padded width to survive the round trip.
    EXPECT_TRUE (Format::PortableDateTime::scan (value, Format::PortableDateTime::print (original)));
    EXPECT_EQ (value, original);
}

TEST (PortableDateTimeFormatter, WorksOnDateTimeObjects)
{
    AutoPtr<DateTimeObject> object (new DateTimeObject (dateTime (2009, 3, 7, 8, 5, 9, 4)));
    const Variant value (static_cast<IUnknown*> (static_cast<IDateTime*> (object.get ())));
    // The same fixed form is read from an IDateTime object as from a struct.
    EXPECT_EQ (utf8 (Format::PortableDateTime::print (value)), "2009/03/07 08:05:09.004");
    // scanObject writes through setDateTime. A date alone therefore replaces the object's whole
    // value, with its time set to midnight.
    EXPECT_TRUE (Format::PortableDateTime::scanObject (value, "2011/05/04"));
    EXPECT_EQ (object->value, dateTime (2011, 5, 4));

    AutoPtr<PlainObject> plain (new PlainObject);
    for (const Variant& other : {Variant (static_cast<IUnknown*> (plain.get ())), Variant (1.5), Variant ()})
    {
        // Anything that is not a date-time object prints as empty text and cannot be scanned into.
        EXPECT_EQ (utf8 (Format::PortableDateTime::print (other)), "");
        EXPECT_FALSE (Format::PortableDateTime::scanObject (other, "2011/05/04"));
    }

    // As a formatter it has no text of its own.
    Format::PortableDateTime formatter;
    // PortableDateTime works through its static methods; used as an IFormatter, print returns
    // false without writing.
    EXPECT_EQ (printedWith (formatter, value), "(false) untouched");
    Variant scanned;
    EXPECT_FALSE (formatter.scan (scanned, "2011/05/04"));
}

TEST (TimeAgoFormatter, TellsHowLongAgoADateTimeWas)
{
    // Local time is used because "just now" is judged against the local clock; the fields are
    // copied from the tm struct's offsets of 1900 and 0-based months.
    const std::time_t moment = std::time (nullptr);
    std::tm local {};
    ASSERT_NE (::localtime_r (&moment, &local), nullptr);
    // Beyond a week the text is the date.
    const Tyx::DateTime old = dateTime (2001, 2, 3, 4, 5, 6);
    // Anything older than a week prints as the bare date; 2001 is far enough back for this
    // whatever the current date is.
    EXPECT_EQ (utf8 (Format::TimeAgo::print (old)), "2001-02-03");

    AutoPtr<DateTimeObject> object (new DateTimeObject (old));
    const Variant value (static_cast<IUnknown*> (static_cast<IDateTime*> (object.get ())));
    EXPECT_EQ (utf8 (Format::TimeAgo::print (value)), "2001-02-03");
    // A variant holding a number is no date-time, so it prints as empty text.
    EXPECT_EQ (utf8 (Format::TimeAgo::print (Variant (2.0))), "");

    const Tyx::DateTime recent = dateTime (local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                           local.tm_min, local.tm_sec);
    EXPECT_EQ (utf8 (Format::TimeAgo::print (recent)), "just now");

    Format::TimeAgo formatter;
    // Like PortableDateTime, TimeAgo prints through its static methods; the IFormatter print
    // returns false.
    EXPECT_EQ (printedWith (formatter, value), "(false) untouched");
}

TEST (SystemFormatters, AreMadeByTheirRegisteredNames)
{
    AutoPtr<DateTimeObject> object (new DateTimeObject (dateTime (2009, 3, 7, 8, 5, 9, 4)));
    const Variant date (static_cast<IUnknown*> (static_cast<IDateTime*> (object.get ())));
    struct Case { const char* name; Variant value; const char* expected; bool normalized; };
    // Each name must give a formatter that behaves like the directly built class; the inputs
    // repeat values checked above, such as 65 s printing as "1:05" and 0.255 as "26%".
    const Case cases[] = {
        {"System.Duration", Variant (65.0), "1:05", false},
        {"System.ByteSize", Variant (int64 (2000)), "2.0 KB", false},
        {"System.Percent", Variant (0.255), "26%", true},
        {"System.DateTime", date, "2009-03-07 08:05:09", false},
        {"System.PortableDateTime", date, "(false) untouched", false},
        {"System.TimeAgo", date, "(false) untouched", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The AutoPtr takes the created formatter, so each loop pass frees its own instance.
        AutoPtr<IFormatter> formatter (FormatterFactory::createFormatter (c.name));
        ASSERT_NE (formatter.get (), nullptr);
        EXPECT_EQ (printedWith (*formatter, c.value), c.expected);
        EXPECT_EQ (formatter->isNormalized (), c.normalized);
    }
    // Names are matched with exact letter case, so the lower-case spelling of a registered name
    // finds nothing.
    EXPECT_EQ (FormatterFactory::createFormatter ("system.percent"), nullptr);
}
