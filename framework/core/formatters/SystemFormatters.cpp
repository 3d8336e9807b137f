/*
 * Implements the "System." formatters. Durations, byte sizes, locale date-times and relative times
 * are turned into text by the locale manager's format service. Percentages are done with plain
 * integer arithmetic. Date-times also have a fixed portable form, which a small hand-written
 * scanner reads back. A date-time arrives either as a Tyx::DateTime or as an object value that
 * answers IDateTime; getDateTime unpacks the second kind. When there is no format service, the
 * locale-based printers give empty text instead of failing.
 */
#include "core/formatters/SystemFormatters.h"
#include "core/boxed/IDateTime.h"
#include "core/diagnostics/FormatterFactory.h"
#include "tyx/system/IFormatService.h"
#include "tyx/system/ILocaleManager.h"
#include "tyx/system/SystemModule.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace Tyx::Format {

namespace {

// Registered with the rest of the system formatters' code: a program that uses any of these classes links
// this file, and with it the names.
const TFormatterFactory<Duration> durationFactory ("System.Duration");
const TFormatterFactory<ByteSize> byteSizeFactory ("System.ByteSize");
const TFormatterFactory<Percent> percentFactory ("System.Percent");
const TFormatterFactory<DateTime> dateTimeFactory ("System.DateTime");
const TFormatterFactory<PortableDateTime> portableDateTimeFactory ("System.PortableDateTime");
const TFormatterFactory<TimeAgo> timeAgoFactory ("System.TimeAgo");

// No pointer is cached: the manager and its service are asked again on every call. The answer is
// null when either one is missing.
IFormatService* formatService ()
{
    ILocaleManager* manager = GetLocaleManager ();
    return manager ? manager->getFormatService () : nullptr;
}

// The date-time of an object value, when it is one; otherwise false.
bool getDateTime (const Variant& value, Tyx::DateTime& result)
{
    // Only an object that answers IDateTime qualifies. Strings, numbers and empty values return
    // false and leave result untouched.
    UnknownPtr<IDateTime> object (value.getObject ());
    if (!object)
        return false;
    result = Tyx::DateTime ();     // what the object does not fill stays 1900-01-01 00:00:00.000
    object->getDateTime (result);
    return true;
}

// One "%0Nd" of the portable form as the C library's scanner reads it: white space skipped, then a sign and
// digits, N characters at most (so no value can overflow).
bool scanField (const char*& cursor, int width, int32& field)
{
    while (*cursor == ' ' || (*cursor >= '\t' && *cursor <= '\r'))
        ++cursor;
    const char* p = cursor;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
        // The sign uses up one of the field's characters, as in scanf. With width 4, "-123" reads
        // -123, and "-1234" stops after -123 with the cursor on the '4'.
        --width;
    }
    int32 number = 0;
    int digits = 0;
    for (; digits < width && *p >= '0' && *p <= '9'; ++digits)
        number = number * 10 + (*p++ - '0');
    // A lone sign or no digit fails. The cursor is left after the skipped white space and before
    // any sign.
    if (digits == 0)
        return false;
    field = negative ? -number : number;
    cursor = p;
    return true;
}

bool scanLiteral (const char*& cursor, char literal)
{
    if (literal == ' ')
    {
        // A space of the form matches any run of white space, none included.
        while (*cursor == ' ' || (*cursor >= '\t' && *cursor <= '\r'))
            ++cursor;
        return true;
    }
    // Any other separator must be the very next character. White space after it is skipped by the
    // following field.
    if (*cursor != literal)
        return false;
    ++cursor;
    return true;
}

} // namespace

//------------------------------------------------------------------------------------------------------------
// Duration

bool Duration::print (String& text, const Variant& value)
{
    text = printDuration (value);
    return true;
}

bool Duration::scan (Variant& value, const String& text)
{
    double seconds = 0;
    if (!text.getFloatValue (seconds))
        return false;
    value = Variant (seconds);
    return true;
}

String Duration::printDuration (const Variant& seconds)
{
    String text;
    if (IFormatService* service = formatService ())
        service->formatDuration (text, toNumber (seconds), 0);
    return text;
}

//------------------------------------------------------------------------------------------------------------
// ByteSize

bool ByteSize::print (String& text, const Variant& value)
{
    text = printByteSize (value);
    return true;
}

String ByteSize::printByteSize (const Variant& bytes)
{
    String text;
    if (IFormatService* service = formatService ())
        service->formatByteSize (text, toNumber (bytes), 0);
    return text;
}

//------------------------------------------------------------------------------------------------------------
// Percent

int32 Percent::toPercent (double value)
{
    // Rounds half away from zero by adding ±0.5 before the truncating cast: 0.255 gives about
    // 25.5, then 26.0, so 26; -0.255 gives -26.
    double percent = value * 100.0;
    if (percent != 0)
        percent += percent > 0 ? 0.5 : -0.5;
    // Out-of-range and NaN values have no 32-bit truncation; they are limited instead.
    if (std::isnan (percent))
        return 0;
    // The cast truncates toward zero, so values just above -2147483649 still land on the int32
    // minimum. Only values at or below that bound are clamped.
    if (percent <= -2147483649.0)
        return std::numeric_limits<int32>::min ();
    if (percent >= 2147483648.0)
        return std::numeric_limits<int32>::max ();
    return static_cast<int32> (percent);
}

bool Percent::print (String& text, const Variant& value)
{
    text.clear ();
    text.appendIntValue (toPercent (toNumber (value))).appendASCII ("%");
    return true;
}

bool Percent::scan (Variant& value, const String& text)
{
    double percent = 0;
    if (!text.getFloatValue (percent))
        return false;
    // The text is read as a percentage and stored normalized, so "26" scans to 0.26.
    value = Variant (percent * 0.01);
    return true;
}

//------------------------------------------------------------------------------------------------------------
// DateTime

bool DateTime::print (String& text, const Variant& value)
{
    Tyx::DateTime dateTime;
    // A value that is no date-time object prints as empty text, yet the call still reports
    // success.
    text = getDateTime (value, dateTime) ? printDateTime (dateTime, kDate | kTime) : String ();
    return true;
}

String DateTime::printDateTime (const Tyx::DateTime& value, int32 flags)
{
    String date, time;
    if (IFormatService* service = formatService ())
    {
        // Bit 2 of the flags is kLongDate and is handed on as 0 or 1. For example, kDate |
        // kLongDate (5) gives 5 >> 2 = 1, the long form. The time always gets 0.
        if (flags & kDate)
            service->formatDate (date, value, (flags >> 2) & 1);
        if (flags & kTime)
            service->formatTime (time, value, 0);
    }
    // The space goes in only between two non-empty parts. A date-only or time-only request, or a
    // missing service, therefore leaves no stray space.
    if (!date.isEmpty () && !time.isEmpty ())
        date.appendASCII (" ");
    return date.append (time);
}

//------------------------------------------------------------------------------------------------------------
// PortableDateTime

bool PortableDateTime::print (String& /*text*/, const Variant& /*value*/)
{
    return false;
}

String PortableDateTime::print (const Tyx::DateTime& value)
{
    // Seven int32 fields with signs and separators fit in well under 96 bytes.
    char buffer[96];
    // The widths are minimums. A year of 12345 or any negative field simply widens the text.
    std::snprintf (buffer, sizeof (buffer), "%04d/%02d/%02d %02d:%02d:%02d.%03d", static_cast<int> (value.year),
                   static_cast<int> (value.month), static_cast<int> (value.day), static_cast<int> (value.hour),
                   static_cast<int> (value.minute), static_cast<int> (value.second),
                   static_cast<int> (value.millisecond));
    return String (buffer);
}

String PortableDateTime::print (const Variant& value)
{
    Tyx::DateTime dateTime;
    return getDateTime (value, dateTime) ? print (dateTime) : String ();
}

bool PortableDateTime::scan (Tyx::DateTime& value, const String& text)
{
    // Zero-filled, so the scanner always meets a terminating zero byte. The buffer holds at most
    // 255 characters of text.
    char ascii[256] = {};
    text.toASCII (ascii, sizeof (ascii));

    int32* const fields[] = {&value.year, &value.month, &value.day, &value.hour, &value.minute, &value.second,
                             &value.millisecond};
    constexpr int kWidths[] = {4, 2, 2, 2, 2, 2, 3};
    constexpr char kSeparators[] = {'/', '/', ' ', ':', ':', '.'};     // the one before each following field
    // Cleared first, so every field the walk does not reach reads 0 and not its earlier value.
    for (int32* field : fields)
        *field = 0;
    const char* cursor = ascii;
    // Stops at the first missing separator or field. For "12/5/7", year is 12, month 5 and day 7.
    // The space separator then matches nothing, the hour finds only the end of the text, and hour
    // through millisecond stay 0.
    for (int i = 0; i < 7; ++i)
    {
        if (i > 0 && !scanLiteral (cursor, kSeparators[i - 1]))
            break;
        if (!scanField (cursor, kWidths[i], *fields[i]))
            break;
    }
    return true;
}

bool PortableDateTime::scanObject (const Variant& value, const String& text)
{
    UnknownPtr<IDateTime> object (value.getObject ());
    if (!object)
        return false;
    Tyx::DateTime dateTime;
    // The object receives whatever scan produced, including zeros for the fields it did not reach.
    scan (dateTime, text);
    object->setDateTime (dateTime);
    return true;
}

//------------------------------------------------------------------------------------------------------------
// TimeAgo

bool TimeAgo::print (String& /*text*/, const Variant& /*value*/)
{
    return false;
}

String TimeAgo::print (const Tyx::DateTime& value)
{
    String text;
    if (IFormatService* service = formatService ())
        service->formatRelativeTime (text, value, 0);
    return text;
}

String TimeAgo::print (const Variant& value)
{
    Tyx::DateTime dateTime;
    return getDateTime (value, dateTime) ? print (dateTime) : String ();
}

} // namespace Tyx::Format
