/*
 * Tests the formatters that turn a normalized strip value into display text, and the frequency
 * tables some of them read. The first test pairs each formatter with one input and the exact text
 * it must print. The later formatter tests check that numbers are appended while "off" replaces
 * the text, that an out-of-range EQ column writes nothing, and that no formatter accepts typed
 * text. The table tests check exact end points, geometric spacing, column-to-table mapping, and
 * how a position is rounded to an index.
 */
#include "controlpanel/mixer/numerics/FrequencyTables.h"
#include "controlpanel/mixer/numerics/StripFormatters.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Veltaron {
namespace {

using Tyx::String;
using Tyx::Variant;

// Builds any formatter behind the common interface so that different formatter types can share one
// case array; arguments reach the constructor by value.
template <class F, class... A>
Tyx::AutoPtr<Tyx::IFormatter> make (A... arguments)
{
    return Tyx::makeAuto<F> (arguments...);
}

TEST (StripFormatters, PrintTheDocumentedTexts)
{
    // Each case owns its formatter, so the array keeps every formatter alive for the loop below.
    struct Case { const char* name; Tyx::AutoPtr<Tyx::IFormatter> formatter; double value; const char* text; };
    const Case cases[] = {
        {"hpf at the single 0.094", make<HPFFormatter> (), 0.094, "off"},
        {"hpf 0.1", make<HPFFormatter> (), 0.1, "22.0 Hz"},
        {"hpf top is capped", make<HPFFormatter> (), 1.0, "1000.0 Hz"},
        {"hpf beyond the table", make<HPFFormatter> (), 1.01, "0.0 Hz"},
        {"hpf NaN", make<HPFFormatter> (), std::nan (""), "0.0 Hz"},
        {"hpf16 bottom", make<HPFFormatter16M> (), 0.0, "18.0 Hz"},
        {"hpf16 top", make<HPFFormatter16M> (), 1.0, "1300.0 Hz"},
        {"hpf16 middle", make<HPFFormatter16M> (), 0.5, "168.2 Hz"},
        {"hpf16 beyond the table", make<HPFFormatter16M> (), 2.0, "0.0 Hz"},
        {"eq gain bottom", make<EQGainFormatter> (), 0.0, "-15.0 dB"},
        {"eq gain centre", make<EQGainFormatter> (), 0.5, "0.0 dB"},
        {"eq gain top", make<EQGainFormatter> (), 1.0, "15.0 dB"},
        {"eq q bottom", make<EQQFormatter> (), 0.0, "0.10"},
        {"eq q top", make<EQQFormatter> (), 1.0, "4.0"},
        {"ratio bottom", make<CompRatioFormatter> (), 0.0, "1.00"},
        {"ratio centre", make<CompRatioFormatter> (), 0.5, "2.00"},
        {"ratio limiter", make<CompRatioFormatter> (), 0.91, "LIM"},
        {"ratio capped below the limiter", make<CompRatioFormatter> (), 0.909, "14.00"},
        {"release centre", make<CompReleaseFormatter16> (), 0.5, "200 ms"},
        {"release top", make<CompReleaseFormatter16> (), 1.0, "1000 ms"},
        {"release 24 centre", make<CompReleaseFormatter24> (), 0.5, "200 ms"},
        {"attack centre", make<CompAttackFormatter> (), 0.5, "20.0 ms"},
        {"key filter off", make<GateKeyFltrFormatter> (), 0.07, "OFF"},
        {"key filter top", make<GateKeyFltrFormatter> (), 1.0, "16.0 KHz"},
        {"key filter 1 kHz", make<GateKeyFltrFormatter> (), 0.537, "1.0 KHz"},
        {"range centre", make<GateRangeFormatter> (), 0.5, "-21.0 dB"},
        {"range 0.7", make<GateRangeFormatter> (), 0.7, "-9.0 dB"},
        {"range above 0.7", make<GateRangeFormatter> (), 0.7001, "-8.0 dB"},
        {"range top", make<GateRangeFormatter> (), 1.0, "0.0 dB"},
        {"gate attack bottom", make<GateAttackFormatter> (), 0.0, "0.02 ms"},
        {"gate attack centre", make<GateAttackFormatter> (), 0.5, "5.0 ms"},
        {"gate attack top", make<GateAttackFormatter> (), 1.0, "500.0 ms"},
        {"gate release capped", make<GateReleaseFormatter> (), 1.0, "2.00 s"},
        {"gate release bottom", make<GateReleaseFormatter> (), 0.0, "0.05 s"},
        {"limiter capped", make<LimThreshFormatter> (), 0.0, "-28.0 dB"},
        {"limiter top", make<LimThreshFormatter> (), 1.0, "0.0 dB"},
        {"threshold", make<CompThreshFormatter> (), 0.5, "-28.0 dB"},
        {"make-up gain", make<CompGainFormatter> (), 1.0, "28.0 dB"},
        {"gate threshold", make<GateThreshFormatter> (), 0.0, "-84.0 dB"},
        {"eq frequency low column", make<EQFreqFormatter> (0, 4), 0.0, "36 Hz"},
        {"eq frequency high column", make<EQFreqFormatter> (3, 4), 1.0, "18.00 KHz"},
        {"3-band low-mid column has no table", make<EQFreqFormatter> (1, 3), 0.5, "0 Hz"},
        {"eq frequency beyond the table", make<EQFreqFormatter> (3, 4), 1.01, "0 Hz"},
        {"eq frequency NaN", make<EQFreqFormatter> (0, 4), std::nan (""), "0 Hz"},
    };
    // The case name labels any failing expectation, so a failure points at one row of the table.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        String text;
        // Print must return true even for NaN or values past the table; only the "0.0 Hz" or "0
        // Hz" text shows the refusal.
        EXPECT_TRUE (c.formatter->print (text, Variant (c.value)));
        EXPECT_EQ (text, c.text);
    }
}

// Numeric text is added after the existing "Gain: " prefix, but the HPF "off" text replaces the
// prefix entirely.
TEST (StripFormatters, NumbersAreAppendedAndOffReplaces)
{
    String text ("Gain: ");
    EQGainFormatter ().print (text, Variant (0.5));
    EXPECT_EQ (text, "Gain: 0.0 dB");
    text = String ("HPF: ");
    HPFFormatter ().print (text, Variant (0.0));
    EXPECT_EQ (text, "off");
}

// Columns 4 and -1 fall outside 0 to 3, so print returns false and the existing text stays as it
// is.
TEST (StripFormatters, AColumnAboveThreeWritesNothing)
{
    for (Tyx::int32 column : {4, -1})
    {
        SCOPED_TRACE (column);
        String text ("kept");
        EXPECT_FALSE (EQFreqFormatter (column, 4).print (text, Variant (0.5)));
        EXPECT_EQ (text, "kept");
    }
}

// Scan refuses typed text and leaves the variant at 0.25; none of these formatters reports itself
// as normalized.
TEST (StripFormatters, NoneAcceptsTypedText)
{
    Tyx::AutoPtr<Tyx::IFormatter> formatters[] = {make<EQGainFormatter> (), make<HPFFormatter> (),
                                                   make<EQFreqFormatter> (0, 4), make<GateReleaseFormatter> ()};
    for (auto& formatter : formatters)
    {
        Variant value (0.25);
        EXPECT_FALSE (formatter->scan (value, String ("0.5")));
        EXPECT_EQ (value.getFloat (), 0.25);
        EXPECT_FALSE (formatter->isNormalized ());
    }
}

// The high-pass tables must hit 14 and 1400 exactly at indices 0 and 255, with only the midpoint
// checked approximately.
TEST (FrequencyTables, AreBuiltOnFirstUseWithExactEnds)
{
    const float* hpf14 = FrequencyTables::getHighPass14 ();
    const float* hpf18 = FrequencyTables::getHighPass18 ();
    EXPECT_EQ (hpf14[0], 14.f);
    EXPECT_EQ (hpf14[255], 1400.f);
    EXPECT_NEAR (hpf14[127], 138.74, 0.01);
    EXPECT_NEAR (hpf18[127], 168.22, 0.01);
    // Each EQ table is geometric, so the ratio of neighbours equals the 255th root of end over
    // start; for table 0 that is (465/36)^(1/255).
    const double ends[5][2] = {{36, 465}, {90, 1200}, {260, 3500}, {380, 5000}, {1400, 18000}};
    for (int i = 0; i < 5; i++)
    {
        SCOPED_TRACE (i);
        const double* table = FrequencyTables::getEQTable (i);
        ASSERT_TRUE (table);
        EXPECT_EQ (table[0], ends[i][0]);
        EXPECT_EQ (table[255], ends[i][1]);
        EXPECT_NEAR (table[128] / table[127], std::exp (std::log (ends[i][1] / ends[i][0]) / 255), 1e-12);
    }
    // There are five tables, so index 5 yields null; a 3-band strip has no table for column 1, and
    // its column 2 shares table 2, while a 4-band strip's column 2 uses table 3.
    EXPECT_EQ (FrequencyTables::getEQTable (5), nullptr);
    EXPECT_EQ (FrequencyTables::getEQColumnTable (3, 1), nullptr);
    EXPECT_EQ (FrequencyTables::getEQColumnTable (3, 2), FrequencyTables::getEQTable (2));
    EXPECT_EQ (FrequencyTables::getEQColumnTable (4, 2), FrequencyTables::getEQTable (3));
}

// The position is scaled by 255 and rounded half to even, so half a step lands on index 0 and one
// and a half steps on index 2. Anything outside 0 to 1, NaN, or a null table gives 0.0.
TEST (FrequencyTables, LookupRoundsToEvenAndRefusesIndicesOffTheTable)
{
    const double* table = FrequencyTables::getEQTable (0);
    struct Case { const char* name; float v; double expected; };
    const Case cases[] = {
        {"bottom", 0.f, table[0]},
        {"top", 1.f, table[255]},
        {"half a step rounds to even", 0.5f / 255.f, table[0]},
        {"one and a half steps round to even", 1.5f / 255.f, table[2]},
        {"above 1", 1.01f, 0.0},
        {"NaN", std::nanf (""), 0.0},
        {"below 0", -0.01f, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (FrequencyTables::lookupFrequency (table, c.v), c.expected);
    }
    EXPECT_EQ (FrequencyTables::lookupFrequency (nullptr, 0.5f), 0.0);
    // The position mapping puts 20 Hz at 0 and 20 kHz at 1; the top end is only held to 1e-7.
    EXPECT_NEAR (FrequencyTables::frequencyToPosition (20.0), 0.0, 1e-12);
    EXPECT_NEAR (FrequencyTables::frequencyToPosition (20000.0), 1.0, 1e-7);
}

} // namespace
} // namespace Veltaron
