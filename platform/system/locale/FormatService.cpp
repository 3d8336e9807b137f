#include "locale/FormatService.h"
#include "locale/LocalTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace Tyx {

namespace {

// Integers only go through snprintf: the C library groups or localises nothing in "%d" without the "'"
// flag, whereas "%f" would take the process locale's decimal mark.

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

constexpr int64 kSecondsPerDay = 86400;

int64 floorDivide (int64 a, int64 b)
{
    int64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date. Months outside 1..12 roll into neighbouring years and
// days outside the month roll on, so any field values give an ordered count and never overflow 64 bits.
int64 daysFromCivil (int64 year, int64 month, int64 day)
{
    year += floorDivide (month - 1, 12);
    month -= 12 * floorDivide (month - 1, 12);
    year -= month <= 2 ? 1 : 0;
    const int64 era = floorDivide (year, 400);
    const int64 yearOfEra = year - era * 400;
    const int64 dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5;
    const int64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468 + (day - 1);
}

int64 dayNumber (const DateTime& value)
{
    return daysFromCivil (value.year, value.month, value.day);
}

int64 secondNumber (const DateTime& value)
{
    return dayNumber (value) * kSecondsPerDay + int64 (value.hour) * 3600 + int64 (value.minute) * 60 + value.second;
}

void setText (String& text, const char* ascii)
{
    text = ascii;
}

void setDateText (String& text, const DateTime& value, int32 flags)
{
    // Room for three int32 fields with their signs and the longest month name.
    char buffer[64];
    if ((flags & IFormatService::kLongDate) != 0 && value.month >= 1 && value.month <= 12)
        std::snprintf (buffer, sizeof (buffer), "%d %s %d", static_cast<int> (value.day), kMonthNames[value.month - 1],
                       static_cast<int> (value.year));
    else
        std::snprintf (buffer, sizeof (buffer), "%04d-%02d-%02d", static_cast<int> (value.year),
                       static_cast<int> (value.month), static_cast<int> (value.day));
    setText (text, buffer);
}

tresult noText (String& text)
{
    text.clear ();
    return kInvalidArgument;
}

// "5 minutes ago" / "in 5 minutes", with the unit's singular for 1.
void setCountText (String& text, int64 count, const char* unit, bool past)
{
    char buffer[64];
    std::snprintf (buffer, sizeof (buffer), past ? "%lld %s%s ago" : "in %lld %s%s", static_cast<long long> (count),
                   unit, count == 1 ? "" : "s");
    setText (text, buffer);
}

// |value| rounded half away from zero to a whole number, when that fits 63 bits comfortably.
bool roundMagnitude (double value, double limit, uint64& magnitude)
{
    if (!std::isfinite (value) || std::fabs (value) >= limit)
        return false;
    magnitude = static_cast<uint64> (std::llround (std::fabs (value)));
    return true;
}

// The local date and time of the real-time clock.
DateTime localNow ()
{
    timespec clock {};
    ::clock_gettime (CLOCK_REALTIME, &clock);
    tm local {};
    DateTime result;
    if (::localtime_r (&clock.tv_sec, &local))
    {
        setFromLocalTime (result, local);
        result.millisecond = static_cast<int32> (clock.tv_nsec / 1000000);
    }
    return result;
}

} // namespace

tresult FormatService::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IFormatService> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

tresult FormatService::formatDate (String& text, const DateTime& value, int32 flags)
{
    setDateText (text, value, flags);
    return kResultOk;
}

tresult FormatService::formatTime (String& text, const DateTime& value, int32 /*flags*/)
{
    char buffer[64];
    std::snprintf (buffer, sizeof (buffer), "%02d:%02d:%02d", static_cast<int> (value.hour),
                   static_cast<int> (value.minute), static_cast<int> (value.second));
    setText (text, buffer);
    return kResultOk;
}

tresult FormatService::formatRelativeTime (String& text, const DateTime& value, int32 /*flags*/)
{
    const DateTime now = localNow ();
    const int64 elapsed = secondNumber (now) - secondNumber (value);
    const bool past = elapsed >= 0;
    const int64 distance = past ? elapsed : -elapsed;
    if (distance < 60)
        setText (text, "just now");
    else if (distance < 3600)
        setCountText (text, distance / 60, "minute", past);
    else if (distance < kSecondsPerDay)
        setCountText (text, distance / 3600, "hour", past);
    else
    {
        // From a day on, calendar days count: something at 23:00 yesterday is "yesterday" at 09:00 today.
        const int64 days = dayNumber (now) - dayNumber (value);
        const int64 dayDistance = days < 0 ? -days : days;
        if (dayDistance == 1)
            setText (text, past ? "yesterday" : "tomorrow");
        else if (dayDistance < 7)
            setCountText (text, dayDistance, "day", past);
        else
            setDateText (text, value, 0);
    }
    return kResultOk;
}

tresult FormatService::formatDuration (String& text, double seconds, int32 /*flags*/)
{
    uint64 total = 0;
    if (!roundMagnitude (seconds, 1e15, total))
        return noText (text);
    const char* sign = (seconds < 0 && total != 0) ? "-" : "";
    const auto hours = static_cast<unsigned long long> (total / 3600);
    const auto minutes = static_cast<unsigned> ((total / 60) % 60);
    const auto rest = static_cast<unsigned> (total % 60);
    char buffer[64];
    if (hours > 0)
        std::snprintf (buffer, sizeof (buffer), "%s%llu:%02u:%02u", sign, hours, minutes, rest);
    else
        std::snprintf (buffer, sizeof (buffer), "%s%u:%02u", sign, minutes, rest);
    setText (text, buffer);
    return kResultOk;
}

tresult FormatService::formatByteSize (String& text, double bytes, int32 /*flags*/)
{
    uint64 count = 0;
    if (!roundMagnitude (bytes, 9.2e18, count))
        return noText (text);
    const char* sign = (bytes < 0 && count != 0) ? "-" : "";
    char buffer[64];
    if (count < 1000)
    {
        std::snprintf (buffer, sizeof (buffer), "%s%llu %s", sign, static_cast<unsigned long long> (count),
                       count == 1 ? "byte" : "bytes");
        setText (text, buffer);
        return kResultOk;
    }

    // Tenths of the unit, rounded half up; a count that rounds to 1000.0 of a unit is written in the next one.
    static constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    uint64 tenthDivisor = 100;      // a tenth of a kilobyte
    for (const char* unit : kUnits)
    {
        const uint64 tenths = (count + tenthDivisor / 2) / tenthDivisor;
        if (tenths < 10000 || unit == kUnits[5])
        {
            std::snprintf (buffer, sizeof (buffer), "%s%llu.%llu %s", sign, static_cast<unsigned long long> (tenths / 10),
                           static_cast<unsigned long long> (tenths % 10), unit);
            break;
        }
        tenthDivisor *= 1000;
    }
    setText (text, buffer);
    return kResultOk;
}

} // namespace Tyx
