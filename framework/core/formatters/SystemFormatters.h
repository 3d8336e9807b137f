#pragma once

#include "core/formatters/Formatter.h"
#include "tyx/system/DateTime.h"

namespace Tyx::Format {

/// "System.Duration": seconds as the locale's duration text ("1:02:03"); reads a number of seconds back.
class Duration : public Formatter
{
public:
    // IFormatter
    bool print (String& text, const Variant& value) override;
    bool scan (Variant& value, const String& text) override;   ///< the text's number; false for no number

    /// The locale's text of a number of seconds; empty for a value without one (not a finite number).
    static String printDuration (const Variant& seconds);
};

/// "System.ByteSize": a byte count as the locale's size text ("1.5 MB"); no text input.
class ByteSize : public Formatter
{
public:
    // IFormatter
    bool print (String& text, const Variant& value) override;

    /// The locale's text of a byte count; empty for a value without one.
    static String printByteSize (const Variant& bytes);
};

/// "System.Percent": a normalized value as a whole percentage ("26%" for 0.255); reads "26" or "26%" back.
class Percent : public Formatter
{
public:
    // IFormatter
    bool isNormalized () override { return true; }
    bool print (String& text, const Variant& value) override;
    bool scan (Variant& value, const String& text) override;   ///< the text's number × 0.01; false for no number

    /// value × 100 rounded half away from zero, limited to the 32-bit range (NaN counts as 0).
    static int32 toPercent (double value);
};

/// "System.DateTime": a date-time object (IDateTime) as the locale's date and time; no text input.
class DateTime : public Formatter
{
public:
    /// Parts of printDateTime.
    enum Flags : int32
    {
        kDate = 0x1,        ///< the date
        kTime = 0x2,        ///< the time of day
        kLongDate = 0x4     ///< the date in its long form (handed on to the locale)
    };

    // IFormatter
    bool print (String& text, const Variant& value) override;  ///< the empty text for a value that is no date-time

    /// The date text, a space when both parts have text, and the time text.
    static String printDateTime (const Tyx::DateTime& value, int32 flags);
};

/// "System.PortableDateTime": the locale-independent form "2009/03/07 08:05:09.004", which archives store.
/// As a formatter it prints nothing; its static functions do the work.
class PortableDateTime : public Formatter
{
public:
    // IFormatter
    bool print (String& text, const Variant& value) override;  ///< false: no text
    using Formatter::scan;                                      ///< false: no text input

    /// "%04d/%02d/%02d %02d:%02d:%02d.%03d" of the fields.
    static String print (const Tyx::DateTime& value);
    /// The same for a date-time object (IDateTime); the empty text for any other value.
    static String print (const Variant& value);
    /// Reads that form (the first 255 characters, as ASCII); fields it does not reach become 0. Always true.
    static bool scan (Tyx::DateTime& value, const String& text);
    /// Reads that form into a date-time object (IDateTime); false when the value is no such object.
    static bool scanObject (const Variant& value, const String& text);
};

/// "System.TimeAgo": how long ago a date-time was ("5 minutes ago"). As a formatter it prints nothing; its
/// static functions do the work.
class TimeAgo : public Formatter
{
public:
    // IFormatter
    bool print (String& text, const Variant& value) override;  ///< false: no text

    /// The locale's relative text of a local date-time.
    static String print (const Tyx::DateTime& value);
    /// The same for a date-time object (IDateTime); the empty text for any other value.
    static String print (const Variant& value);
};

} // namespace Tyx::Format
