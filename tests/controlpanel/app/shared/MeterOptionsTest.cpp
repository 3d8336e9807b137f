/*
 * Checks the meter options that a page publishes as three IntParams (decay menu, peak hold,
 * post-fader) and that every meter reads through free functions. With nothing published, the
 * functions return defaults. Once published, they read the parameters' current values. `clear`
 * withdraws only the parameters that were actually published.
 */
#include "app/params/IntParam.h"
#include "controlpanel/app/shared/MeterOptions.h"

#include <gtest/gtest.h>

namespace Devices {
namespace {

using Tyx::IntParam;
using Tyx::Variant;

TEST (MeterOptions, WithNothingPublishedTheMetersUseTheDefaults)
{
    // The defaults are decay index 1, peak hold on and post-fader off. This expects no other test
    // to have left a page published.
    EXPECT_EQ (getMeterDecayIndex (), 1);
    EXPECT_TRUE (isMeterPeakHold ());
    EXPECT_FALSE (isMeterPostFader ());
}

TEST (MeterOptions, APublishedPageSteersEveryMeterUntilItClears)
{
    auto decay = Tyx::makeAuto<IntParam> (0, 5, Tyx::CString ("meterdecaymenu"));
    auto peakHold = Tyx::makeAuto<IntParam> (0, 1, Tyx::CString ("MeterPeakHold"));
    auto postFader = Tyx::makeAuto<IntParam> (0, 1, Tyx::CString ("MeterPostFader"));
    MeterOptions::publish (decay, peakHold, postFader);

    struct Case { Tyx::int64 value; Tyx::int32 index; };
    // Menu values 0 to 2 map to their own index, while 3 and 5 both fall back to index 1.
    for (const Case& c : {Case {0, 0}, Case {1, 1}, Case {2, 2}, Case {3, 1}, Case {5, 1}})
    {
        SCOPED_TRACE (c.value);
        decay->setValue (Variant (c.value), false);
        EXPECT_EQ (getMeterDecayIndex (), c.index);
    }
    EXPECT_FALSE (isMeterPeakHold ());      // read as they are now
    postFader->setValue (Variant (Tyx::int64 (1)), false);
    EXPECT_TRUE (isMeterPostFader ());

    // A page that was replaced clears nothing of its successor's.
    auto otherDecay = Tyx::makeAuto<IntParam> (0, 2, Tyx::CString ("meterdecaymenu"));
    // This clear names a different decay parameter and two nulls, so the published set stays. A
    // later change to `decay` is still seen.
    MeterOptions::clear (otherDecay, nullptr, nullptr);
    decay->setValue (Variant (Tyx::int64 (2)), false);
    EXPECT_EQ (getMeterDecayIndex (), 2);

    MeterOptions::clear (decay, peakHold, postFader);
    EXPECT_EQ (getMeterDecayIndex (), 1);
    EXPECT_TRUE (isMeterPeakHold ());
    EXPECT_FALSE (isMeterPostFader ());
}

} // namespace
} // namespace Devices
