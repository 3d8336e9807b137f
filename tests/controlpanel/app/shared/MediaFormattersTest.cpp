/*
 * Checks the media formatters against fixed text tables. FaderGain, Gain and StereoPan are printed
 * through one helper, and Gain and StereoPan are parsed back through `scan`. The table tests run
 * each row under a named trace, so a failure names its row. Failed scans are checked for leaving
 * the target Variant as it was. The last test goes through the global FormatterFactory registry,
 * checking the registration order of the `Media.` names and creating formatters by name.
 */
#include "controlpanel/app/shared/MediaFormatters.h"
#include "core/diagnostics/FormatterFactory.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Media::Format {
namespace {

using Tyx::String;
using Tyx::Variant;

String printed (Tyx::IFormatter& formatter, const Variant& value)
{
    // The text starts out non-empty, so a print that reports success without writing anything
    // fails the comparison instead of matching an empty expectation.
    String text ("stale");
    EXPECT_TRUE (formatter.print (text, value));
    return text;
}

TEST (MediaFormatters, PrintTheDocumentedTexts)
{
    FaderGain fader;
    Gain gain;
    StereoPan pan;
    struct Case { const char* name; Tyx::IFormatter* formatter; Variant value; const char* text; };
    // Worked rows: gain 0.5 is 20·log10(0.5) ≈ -6.02 dB, printed "-6.0". Gain 0.9999 is about
    // -0.0009 dB and prints "0dB" like unity. Pan distances from 0.5 scale by 200, so 0.25 gives
    // L50, 0.499 gives 0.2 (printed "L0"), and 1e-6 gives 99.9998 (printed "L100").
    const Case cases[] = {
        {"fader top", &fader, Variant (1.0), "10.0"},
        {"fader 0.48", &fader, Variant (0.48), "-10.0"},
        {"fader 0.13", &fader, Variant (0.13), "-40.0"},
        {"fader 0.03", &fader, Variant (0.03), "-60.0"},
        {"fader 0.02", &fader, Variant (0.02), "-70.0"},
        {"fader 0.015", &fader, Variant (0.015), "-oo"},
        {"fader 0 dB of the curve", &fader, Variant (0.3162355), "-24.0"},
        {"fader integer", &fader, Variant (Tyx::int64 (1)), "10.0"},
        {"fader text counts as 0", &fader, Variant (String ("1")), "-oo"},
        {"gain 1", &gain, Variant (1.0), "0dB"},
        {"gain 0.5", &gain, Variant (0.5), "-6.0"},
        {"gain 2", &gain, Variant (2.0), "+6.0"},
        {"gain 0", &gain, Variant (0.0), "-oo"},
        {"gain 0.9999", &gain, Variant (0.9999), "0dB"},
        {"gain NaN", &gain, Variant (std::nan ("")), "-oo"},
        {"gain infinite", &gain, Variant (HUGE_VAL), "+oo"},
        {"pan centre", &pan, Variant (0.5), "<C>"},
        {"pan 0", &pan, Variant (0.0), "<L>"},
        {"pan negative", &pan, Variant (-3.0), "<L>"},
        {"pan 1", &pan, Variant (1.0), "<R>"},
        {"pan above 1", &pan, Variant (7.0), "<R>"},
        {"pan 0.499", &pan, Variant (0.499), "L0"},
        {"pan 0.25", &pan, Variant (0.25), "L50"},
        {"pan 0.75", &pan, Variant (0.75), "R50"},
        {"pan just above 0", &pan, Variant (1e-6), "L100"},
    };
    for (const auto& c : cases)
    {
        // Labels any failure inside this iteration with the row's name, since the loop body is
        // shared by every row.
        SCOPED_TRACE (c.name);
        EXPECT_EQ (printed (*c.formatter, c.value), c.text);
    }
}

TEST (MediaFormatters, SampleRatesHaveOneDecimal)
{
    struct Case { double rate; const char* text; };
    // 88200 and 44100 keep their tenths, while 22050 must print as "22.0 kHz", so the test pins
    // that the hundredths digit does not round the tenths up.
    for (const Case& c : {Case {48000, "48.0 kHz"}, Case {88200, "88.2 kHz"}, Case {22050, "22.0 kHz"},
                          Case {44100, "44.1 kHz"}, Case {0, "0.0 kHz"}})
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (SampleRate::toString (c.rate), c.text);
    }
}

TEST (MediaFormatters, GainReadsDecibelsBack)
{
    Gain gain;
    struct Case { const char* name; const char* text; bool ok; double value; };
    // Decibels map to amplitude as 10^(dB/20), so "-6" gives about 0.50119 and "6" about 1.99526.
    // "-200" is accepted but reads as silence, while "1e300" is refused.
    const Case cases[] = {
        {"-6 dB", "-6", true, 0.50118723362727224},
        {"0 dB", "0", true, 1.0},
        {"+6 dB", "6", true, 1.9952623149688795},
        {"below -144", "-200", true, 0.0},
        {"no number", "loud", false, 0.0},
        {"empty", "", false, 0.0},
        {"too large to be a gain", "1e300", false, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // An integer seed shows both outcomes: a successful scan must replace it with a float, and
        // a refused one must leave 42 in place.
        Variant value (Tyx::int64 (42));
        EXPECT_EQ (gain.scan (value, String (c.text)), c.ok);
        if (c.ok)
        {
            EXPECT_TRUE (value.isFloat ());
            EXPECT_NEAR (value.getFloat (), c.value, 1e-12);
        }
        else
            EXPECT_EQ (value.getInt (), 42);        // untouched
    }
}

TEST (MediaFormatters, PanTextReadsBackAsItPrints)
{
    StereoPan pan;
    struct Case { const char* name; const char* text; bool ok; double value; };
    // Readback uses the print scale in reverse. "L30" is 0.5 − 30/200 = 0.35, and "R-30" is 0.5 +
    // (−30)/200 = 0.35 as well. "L250" would be −0.75 and is held at 0, and the huge R value is
    // held at 1.
    const Case cases[] = {
        {"left 30", "L30", true, 0.35},
        {"right 30", "R30", true, 0.65},
        {"lower case", "r30", true, 0.65},
        {"lone L", "L", true, 0.0},
        {"lone R", "R", true, 1.0},
        {"printed end", "<L>", true, 1.0},      // '<' is the letter; no number follows
        {"centre anywhere", "xxcxx", true, 0.5},
        {"centre as printed", "<C>", true, 0.5},
        {"beyond the end", "L250", true, 0.0},
        {"huge number", "R99999999999999999999999", true, 1.0},
        {"negative number", "R-30", true, 0.35},
        {"space before the number", "L 50", true, 0.25},
        {"empty", "", false, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Variant value (Tyx::int64 (42));
        // ASSERT rather than EXPECT: after a wrong accept or refuse, the value checks below would
        // be meaningless, so the test stops there.
        ASSERT_EQ (pan.scan (value, String (c.text)), c.ok);
        if (c.ok)
        {
            EXPECT_TRUE (value.isFloat ());
            EXPECT_NEAR (value.getFloat (), c.value, 1e-12);
        }
    }
    // What it prints reads back to a value that prints the same.
    for (double v : {0.1, 0.35, 0.5, 0.65, 0.9})
    {
        SCOPED_TRACE (v);
        Variant back;
        // A round trip through print and scan need not restore the exact double, only one that
        // prints to the same text, which is what is compared.
        ASSERT_TRUE (pan.scan (back, printed (pan, Variant (v))));
        EXPECT_EQ (printed (pan, back), printed (pan, Variant (v)));
    }
}

TEST (MediaFormatters, TheFaderCannotBeTyped)
{
    FaderGain fader;
    Variant value (0.5);
    // The fader refuses typed text, and the stored 0.5 must survive the refusal.
    EXPECT_FALSE (fader.scan (value, String ("0")));
    EXPECT_EQ (value.getFloat (), 0.5);
    EXPECT_FALSE (fader.isNormalized ());
}

TEST (MediaFormatters, TheTwentyFiveNamesAreRegisteredInOrder)
{
    const std::vector<std::string> expected = {
        "Media.HexValue", "Media.SampleRate", "Media.Seconds", "Media.Latency", "Media.BPM", "Media.Tempo",
        "Media.BitDepth", "Media.Channels", "Media.Gain", "Media.Ratio", "Media.StereoPan", "Media.MusicNote",
        "Media.MusicKey", "Media.MusicLength", "Media.MidiVolume", "Media.MidiPan", "Media.MidiChannel",
        "Media.MidiStatus", "Media.MidiControllerName", "Media.MidiControllerNumber", "Media.ControllerClass",
        "Media.GeqGain", "Media.FaderGain", "Media.FSGain", "Media.FSPeakHold"};
    std::vector<std::string> media;
    // Keeps factory order as registered. `rfind (prefix, 0) == 0` is a starts-with test, so names
    // outside `Media.` are skipped.
    for (const Tyx::FormatterFactory* factory : Tyx::FormatterFactory::getFactories ())
        if (std::string (factory->getName ()).rfind ("Media.", 0) == 0)
            media.push_back (factory->getName ());
    EXPECT_EQ (media, expected);

    // `adopt` takes over the reference returned by `createFormatter`, so the AutoPtr releases the
    // formatter at scope end.
    Tyx::AutoPtr<Tyx::IFormatter> fader = Tyx::adopt (Tyx::FormatterFactory::createFormatter ("Media.FaderGain"));
    ASSERT_TRUE (fader);
    EXPECT_EQ (printed (*fader, Variant (1.0)), "10.0");
    Tyx::AutoPtr<Tyx::IFormatter> tempo = Tyx::adopt (Tyx::FormatterFactory::createFormatter ("Media.Tempo"));
    ASSERT_TRUE (tempo);
    EXPECT_EQ (printed (*tempo, Variant (120.5)), "120.5");
    // Tempo prints an integer Variant without a decimal but a float with one, so the Variant's
    // type decides the form.
    EXPECT_EQ (printed (*tempo, Variant (Tyx::int64 (7))), "7");
    Variant value;
    EXPECT_TRUE (tempo->scan (value, String ("96")));
    EXPECT_EQ (value.getFloat (), 96.0);
}

} // namespace
} // namespace Media::Format
