#include "controlpanel/mixer/numerics/FaderCurve.h"

#include <gtest/gtest.h>

namespace Devices {
namespace {

TEST (FaderCurve, PositionsGiveTheDocumentedGains)
{
    auto curve = Tyx::makeAuto<FaderCurve> ();
    struct Case { const char* name; double position; double value; double tolerance; };
    const Case cases[] = {
        {"+10 dB", 1.0, 1.0000246, 1e-7},
        {"0 dB", 0.76, 0.3162355, 1e-7},
        {"-10 dB", 0.52, 0.1000025, 1e-7},
        {"-60 dB", 0.04, 0.00031624, 1e-8},
        {"-130 dB", 0.02, 1.0000e-7, 1e-11},
        {"below -144 dB", 0.015, 0.0, 0.0},
        {"the bottom is -144 dB, not off", 0.0, 1.995e-8, 1e-11},
        {"above the top", 1.5, 1.0000246, 1e-7},
        {"below the bottom", -0.5, 1.995e-8, 1e-11},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (curve->positionToValue (c.position), c.value, c.tolerance);
    }
}

TEST (FaderCurve, ValuesGoBackToTheirPositions)
{
    auto curve = Tyx::makeAuto<FaderCurve> ();
    for (double x : {1.0, 0.76, 0.52, 0.16, 0.04, 0.02})
    {
        SCOPED_TRACE (x);
        EXPECT_NEAR (curve->valueToPosition (curve->positionToValue (x)), x, 1e-12);
    }
    EXPECT_EQ (curve->valueToPosition (0.0), 0.0);
    EXPECT_EQ (curve->valueToPosition (1.0000246), 1.0);
    EXPECT_EQ (curve->valueToPosition (50.0), 1.0);
}

TEST (FaderCurve, ADeltaMovesByDecibels)
{
    auto curve = Tyx::makeAuto<FaderCurve> ();
    EXPECT_NEAR (curve->applyDelta (0.52, 0.76, 0.16), 0.28, 1e-12);   // -40 dB up by 10 dB
    EXPECT_EQ (curve->applyDelta (0.0, 1.0, 0.9), 1.0);                 // the inverse law is bounded
    EXPECT_EQ (curve->applyDelta (1.0, 0.0, 0.1), 0.0);
    EXPECT_EQ (curve->countTicks (1), 0);
}

} // namespace
} // namespace Devices
