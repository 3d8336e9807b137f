/*
 * Checks MeterScale's mode ranges, its dB, position and amplitude conversions, its per-mode custom
 * ranges, and its copy and compare. It also tests MeterCurve ticks and the level and hold meter
 * formatters built on a scale. `scaleIn` builds every scale the same way, so each test starts from
 * a freshly chosen mode.
 */
#include "controlpanel/app/shared/MeterScale.h"
#include "controlpanel/mixer/numerics/MeterCurve.h"
#include "controlpanel/mixer/numerics/MeterFormatters.h"
#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Devices {
namespace {

using Tyx::String;
using Tyx::Variant;

MeterScale scaleIn (Tyx::int32 mode)
{
    // The scale is constructed in full range and then switched with `setMode`, so the ranges
    // checked are the ones `setMode` applies.
    MeterScale scale (MeterScale::kFullRange, 0);
    scale.setMode (mode);
    return scale;
}

TEST (MeterScale, ModesChooseTheirRanges)
{
    // K modes shift by their offset: K-20 spans −40..20, which is 60 dB. Modes past the known ones
    // behave like the second custom range.
    struct Case { const char* name; Tyx::int32 mode; float low, high, offset; bool k; };
    const Case cases[] = {
        {"custom", 0, -60, 6, 0, false},     {"K-20", 1, -40, 20, -20, true}, {"K-14", 2, -46, 14, -14, true},
        {"K-12", 3, -48, 12, -12, true},     {"full", 4, -144, 10, 0, false}, {"second custom", 5, -60, 0, 0, false},
        {"unknown", 9, -60, 0, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const MeterScale scale = scaleIn (c.mode);
        EXPECT_EQ (scale.getLow (), c.low);
        EXPECT_EQ (scale.getHigh (), c.high);
        EXPECT_EQ (scale.getSpan (), c.high - c.low);
        EXPECT_EQ (scale.getOffset (), c.offset);
        EXPECT_EQ (scale.isKMode (), c.k);
    }
}

TEST (MeterScale, LevelsLandOnTheirPlaces)
{
    const MeterScale five = scaleIn (5);
    // In mode 5 (−60..0), amplitude 0.1 is −20 dB, and (−20 + 60) / 60 = 2/3 of the height.
    EXPECT_NEAR (five.toDb (1.f), 0.f, 1e-5);
    EXPECT_EQ (five.toPosition (1.f), 1.f);
    EXPECT_NEAR (five.toDb (0.001f), -60.f, 1e-4);
    EXPECT_NEAR (five.toPosition (0.001f), 0.f, 1e-5);
    EXPECT_NEAR (five.toPosition (0.1f), 2.f / 3.f, 1e-5);
    const MeterScale k20 = scaleIn (1);
    // K-20 reads dB relative to its −20 offset, so amplitude 0.1 reads 0. Its position is (0 + 40)
    // / 60.
    EXPECT_NEAR (k20.toDb (0.1f), 0.f, 1e-5);
    EXPECT_NEAR (k20.toPosition (0.1f), 40.f / 60.f, 1e-5);
    // Silence reads as the −144 floor moved by the +20 offset, giving −124. Levels under the
    // floor, such as −130, convert to amplitude 0.
    EXPECT_EQ (k20.toDb (0.f), -124.f);
    EXPECT_EQ (k20.toAmplitude (-130.f), 0.f);
}

TEST (MeterScale, AmplitudesUseTheQuadraticPowerOfTwo)
{
    const MeterScale full = scaleIn (4);
    struct Case { float db; float amplitude; float tolerance; };
    // The expected amplitudes are not 10^(dB/20): −20 dB gives 0.10306 rather than 0.1. −150 dB,
    // below the floor, gives exactly 0.
    for (const Case& c : {Case {0.f, 1.f, 0.f}, Case {-3.0103f, 0.758f, 1e-3f}, Case {-20.f, 0.10306f, 1e-5f},
                          Case {-60.f, 0.0013424f, 1e-7f}, Case {-150.f, 0.f, 0.f}})
    {
        SCOPED_TRACE (c.db);
        EXPECT_NEAR (full.toAmplitude (c.db), c.amplitude, c.tolerance);
    }
    // A huge dB value must give infinity, not an out-of-range float conversion.
    EXPECT_TRUE (std::isinf (full.toAmplitude (1e30f)));     // past every exponent, and no undefined conversion
}

TEST (MeterScale, CustomRangesAreRememberedPerMode)
{
    MeterScale scale (0, 0);
    scale.setRange (-30.f, 3.f);
    // Setting the mode already in use keeps the custom range. Leaving for mode 4 and coming back
    // restores −30..3.
    scale.setMode (0);                  // the same mode: nothing changes
    EXPECT_EQ (scale.getLow (), -30.f);
    scale.setMode (4);
    EXPECT_EQ (scale.getLow (), -144.f);
    scale.setMode (0);
    EXPECT_EQ (scale.getLow (), -30.f);
    EXPECT_EQ (scale.getHigh (), 3.f);
}

TEST (MeterScale, EqualsAnswersWhetherTheRecordsDiffer)
{
    const MeterScale a = scaleIn (5);
    MeterScale b = scaleIn (5);
    // `equals` answers true when the two scales differ, so two identical mode-5 scales give false.
    EXPECT_FALSE (a.equals (b));
    b.setRange (-50.f, 0.f);
    EXPECT_TRUE (a.equals (b));         // the second custom range differs
    MeterScale c;
    c.copyFrom (b);
    // After `copyFrom`, the copy matches, so `equals` is false and the custom low is carried over.
    EXPECT_FALSE (c.equals (b));
    EXPECT_EQ (c.getLow (), -50.f);
    EXPECT_TRUE (scaleIn (4).equals (a));
}

TEST (MeterScale, ColourBandsSitAtWarnAndClip)
{
    float warn = 0, clip = 0;
    // Mode 5 puts warn at 0.9 of the height and clip at the top. K-20 puts them at its 0 and +4
    // marks, 40/60 and 44/60.
    scaleIn (5).getColorBands (warn, clip);
    EXPECT_NEAR (warn, 0.9f, 1e-6);
    EXPECT_EQ (clip, 1.f);
    scaleIn (1).getColorBands (warn, clip);
    EXPECT_NEAR (warn, 40.f / 60.f, 1e-6);
    EXPECT_NEAR (clip, 44.f / 60.f, 1e-6);
}

TEST (MeterCurve, TicksInsideTheScalePlusItsEnds)
{
    MeterScale scale = scaleIn (5);
    auto curve = Tyx::makeAuto<MeterCurve> (&scale);
    // On the 60 dB mode-5 scale, index 2 gives 9 ticks with tick 1 at 0.2, and ends at positions 0
    // and 1 are included.
    EXPECT_EQ (curve->countTicks (2), 9);
    EXPECT_EQ (curve->getTickPosition (2, 9), 1.f);
    EXPECT_NEAR (curve->getTickPosition (2, 1), 0.2f, 1e-6);
    EXPECT_EQ (curve->getTickPosition (2, 0), 0.f);
    EXPECT_EQ (curve->countTicks (1), 61);
    EXPECT_EQ (curve->countTicks (3), 6);
    EXPECT_EQ (curve->countTicks (7), 2);
    EXPECT_EQ (curve->getTickPosition (7, 1), 0.f);
    EXPECT_NEAR (curve->positionToValue (1.0), 1.0, 1e-6);
    EXPECT_NEAR (curve->valueToPosition (0.1), 2.0 / 3.0, 1e-6);
    // Values above the top clamp to position 1.
    EXPECT_EQ (curve->valueToPosition (5.0), 1.0);
}

TEST (MeterFormatters, LevelAndHoldTexts)
{
    MeterScale scale = scaleIn (5);
    LevelMeterFormatter level (&scale);
    LevelHoldFormatter hold;
    struct Case { const char* name; Tyx::IFormatter* formatter; double value; const char* text; };
    // The level texts come from the scale: 0.5 is halfway down −60..0, so "-30", and 0.8 gives
    // −12. The hold text drops a decimal as the magnitude grows past 10 and again at 100.
    const Case cases[] = {
        {"level bottom", &level, 0.0, "-60"}, {"level middle", &level, 0.5, "-30"},
        {"level top", &level, 1.0, "0"},      {"level above the top", &level, 1.5, "0"},
        {"level -12", &level, 0.8, "-12"},    {"hold two decimals", &hold, -9.99, "-9.99"},
        {"hold one decimal", &hold, -10.0, "-10.0"}, {"hold none", &hold, -100.0, "-100"},
        {"hold -3.25", &hold, -3.25, "-3.25"}, {"hold -144", &hold, -144.0, "-144"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        String text;
        EXPECT_TRUE (c.formatter->print (text, Variant (c.value)));
        EXPECT_EQ (text, c.text);
    }
    String text ("kept");
    // Without a scale, the level formatter refuses to print and leaves the text unchanged. The
    // hold formatter refuses to scan.
    EXPECT_FALSE (LevelMeterFormatter ().print (text, Variant (0.5)));
    EXPECT_EQ (text, "kept");
    Variant value;
    EXPECT_FALSE (hold.scan (value, String ("-3")));
}

} // namespace
} // namespace Devices
