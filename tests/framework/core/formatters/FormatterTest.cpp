/*
 * Tests Formatter's interface answer and the wrapping formatters LinearFormatter and
 * BipolarFormatter, which convert a value before an inner IFormatter prints it, or let the inner
 * one read a text and convert the result back. NumberFormatter serves as the inner formatter, and
 * printed returns its text or marks a false result with the text as it was left. By the cases,
 * LinearFormatter (inner, a, b) prints a * x + b and reads (y - b) / a, giving 0 when a is 0.
 * BipolarFormatter prints 2x - 1 and reads (y + 1) / 2 clamped to [0, 1], with "nan" read as 0.
 * The wrappers own their inner formatter and release it with themselves.
 */
#include "core/formatters/Formatter.h"
#include "support/Printers.h"
#include "support/CountingProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Tyx;
using Tyx::Testing::utf8;

namespace {

// Prints numbers with all their digits and reads them back; "no" is a text it cannot read, and it marks the
// value it leaves then. Counts the live instances, so the wrappers' ownership shows.
class NumberFormatter : public Formatter, public Testing::CountingProbe<NumberFormatter>
{
public:
    // Prints with three decimals and refuses anything but a float.
    bool print (String& text, const Variant& value) override
    {
        if (!value.isFloat ())
            return false;       // the wrappers always hand on doubles
        text.clear ().appendFloatValue (value.getFloat (), 3);
        return true;
    }
    bool scan (Variant& value, const String& text) override
    {
        if (text == "no")
        {
            // Leaves a recognisable integer so a test can tell whether a wrapper altered the value
            // after the failure.
            value = Variant (int64 (-99));
            return false;
        }
        double number = 0;
        text.getFloatValue (number);
        value = Variant (number);
        return true;
    }
};

std::string printed (IFormatter& formatter, const Variant& value)
{
    String text ("untouched");
    // Starts from "untouched" so a failed print shows whether the text was changed.
    return formatter.print (text, value) ? utf8 (text) : "(false) " + utf8 (text);
}

} // namespace

TEST (Formatter, AnswersIFormatterOnly)
{
    AutoPtr<NumberFormatter> formatter (new NumberFormatter);
    void* answer = nullptr;
    ASSERT_EQ (formatter->queryInterface (IFormatter::iid, &answer), kResultOk);
    EXPECT_EQ (answer, static_cast<IFormatter*> (formatter.get ()));
    static_cast<IFormatter*> (answer)->release ();
    // IUnknown is answered too; each answer carries a reference that is released at once.
    EXPECT_EQ (formatter->queryInterface (IUnknown::iid, &answer), kResultOk);
    static_cast<IUnknown*> (answer)->release ();
    // An unrelated interface id must be refused.
    const UIDBytes other = uidFromText ("{0a5029c7-4833-4f70-bb0f-77bf69294c7d}");
    EXPECT_NE (formatter->queryInterface (other, &answer), kResultOk);
    EXPECT_FALSE (formatter->isNormalized ());
}

TEST (LinearFormatter, PrintsAndReadsTheScaledValue)
{
    Format::LinearFormatter linear (new NumberFormatter, 2, 1);
    EXPECT_FALSE (linear.isNormalized ());
    EXPECT_EQ (printed (linear, Variant (1.0)), "3.000");
    // An int64 1 prints like 1.0: 2 * 1 + 1 = 3.
    EXPECT_EQ (printed (linear, Variant (int64 (1))), "3.000");      // integers count as their number
    EXPECT_EQ (printed (linear, Variant (String ("7"), true)), "1.000");   // anything else counts as 0

    Variant value;
    ASSERT_TRUE (linear.scan (value, "3"));
    ASSERT_TRUE (value.isFloat ());
    EXPECT_EQ (value.getFloat (), 1.0);
}

TEST (LinearFormatter, ReadsEverythingAsZeroWithoutAFactor)
{
    // With a factor of 0, "123" reads as 0 instead of being divided by zero.
    Format::LinearFormatter linear (new NumberFormatter, 0, 5);
    Variant value;
    ASSERT_TRUE (linear.scan (value, "123"));
    ASSERT_TRUE (value.isFloat ());
    EXPECT_EQ (value.getFloat (), 0.0);
}

TEST (BipolarFormatter, MapsTheNormalizedRangeOnMinusOneToOne)
{
    Format::BipolarFormatter bipolar (new NumberFormatter);
    EXPECT_TRUE (bipolar.isNormalized ());
    // 0.75 becomes 2 * 0.75 - 1 = 0.5, and 0 becomes -1.
    EXPECT_EQ (printed (bipolar, Variant (0.75)), "0.500");
    EXPECT_EQ (printed (bipolar, Variant (0.0)), "-1.000");

    struct Case { const char* text; double expected; };
    const Case cases[] = {
        {"0", 0.5}, {"0.5", 0.75}, {"-1", 0.0}, {"3", 1.0}, {"-3", 0.0}, {"nan", 0.0},
    };
    for (const auto& c : cases)
    {
        Variant value;
        ASSERT_TRUE (bipolar.scan (value, c.text)) << c.text;
        ASSERT_TRUE (value.isFloat ()) << c.text;
        EXPECT_EQ (value.getFloat (), c.expected) << c.text;
    }
}

TEST (WrappingFormatters, FailWithTheInnerFormatterAndLeaveItsValue)
{
    Format::LinearFormatter linear (new NumberFormatter, 2, 1);
    Format::BipolarFormatter bipolar (new NumberFormatter);
    for (IFormatter* formatter : {static_cast<IFormatter*> (&linear), static_cast<IFormatter*> (&bipolar)})
    {
        Variant value (0.25);
        // When the inner scan fails, the wrapper returns false too.
        EXPECT_FALSE (formatter->scan (value, "no"));
        EXPECT_EQ (value.getInt (), -99);       // as the inner formatter left it, not transformed
    }

    // Without an inner formatter there is nothing to print or read.
    Format::LinearFormatter empty (nullptr, 1, 0);
    Variant value (0.5);
    // The text stays "untouched", and scanning leaves the value at 0.5.
    EXPECT_EQ (printed (empty, value), "(false) untouched");
    EXPECT_FALSE (empty.scan (value, "1"));
    EXPECT_EQ (value.getFloat (), 0.5);
}

TEST (WrappingFormatters, ReleaseTheirInnerFormatter)
{
    // live is the probe's count of NumberFormatter objects in existence; it must start at 0 for
    // the count below to mean anything.
    ASSERT_EQ (NumberFormatter::live, 0);
    {
        AutoPtr<IFormatter> linear (new Format::LinearFormatter (new NumberFormatter, 1, 0));
        // The bipolar wrapper holds a linear one that holds the second NumberFormatter, so
        // releasing the outer wrapper must free that one too.
        AutoPtr<IFormatter> bipolar (new Format::BipolarFormatter (new Format::LinearFormatter (new NumberFormatter, 1, 0)));
        EXPECT_EQ (NumberFormatter::live, 2);
    }
    EXPECT_EQ (NumberFormatter::live, 0);
}
