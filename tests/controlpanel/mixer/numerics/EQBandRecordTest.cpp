#include "controlpanel/mixer/numerics/EQBandRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace Veltaron {
namespace {

EQBandSettings band (Tyx::uint32 type, float gain, float frequency, float q, float rate)
{
    EQBandSettings settings;
    settings.type = type;
    settings.gain = gain;
    settings.frequency = frequency;
    settings.q = q;
    settings.sampleRate = rate;
    return settings;
}

bool allZero (const EQBandRecord& record)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (&record);
    for (size_t i = 0; i < sizeof (record); i++)
        if (bytes[i] != 0)
            return false;
    return true;
}

TEST (EQBandRecord, AFlatPeakHasEqualNumeratorAndDenominator)
{
    EQBandRecord slot;
    ASSERT_TRUE (computeBandSlot (slot, 1, 4, [] (Tyx::int32) { return band (kPeak, 0.f, 1000.f, 2.f, 48000.f); }));
    EXPECT_EQ (slot.b0, 1.f);
    EXPECT_EQ (slot.a0, 1.f);
    EXPECT_EQ (slot.a1, slot.b1);
    EXPECT_EQ (slot.a2, slot.b2);
    EXPECT_EQ (slot.active, 0);     // the strip sets it when it copies the slot
}

TEST (EQBandRecord, BandsOutsideTheCountLeaveAnAllZeroSlot)
{
    struct Case { const char* name; Tyx::int32 band; Tyx::int32 count; };
    const Case cases[] = {{"fourth band of three", 3, 3}, {"band 8", 8, 4}, {"negative band", -1, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EQBandRecord slot;
        std::memset (static_cast<void*> (&slot), 0x5a, sizeof (slot));
        bool asked = false;
        EXPECT_FALSE (computeBandSlot (slot, c.band, c.count, [&] (Tyx::int32) {
            asked = true;
            return EQBandSettings ();
        }));
        EXPECT_FALSE (asked);
        EXPECT_TRUE (allZero (slot));
    }
}

TEST (EQBandRecord, AZeroB0LeavesTheOthersUndividedAndStoresOne)
{
    // A low pass at 0 Hz: cos w0 = 1, so the numerator vanishes.
    EQBandRecord record;
    computeBiquad (record, kLowPass, 0.f, 0.f, 1.f, 48000.f);
    ASSERT_EQ (record.b0, 0.f);
    const EQBandRecord before = record;
    normalizeBiquad (record);
    EXPECT_EQ (record.b0, 1.f);
    EXPECT_EQ (record.a0, before.a0);
    EXPECT_EQ (record.a1, before.a1);
    EXPECT_EQ (record.a2, before.a2);
    EXPECT_EQ (record.b1, before.b1);
}

TEST (EQBandRecord, UnknownTypesArePeaksAndAZeroRateIs48k)
{
    auto computed = [] (const EQBandSettings& settings) {
        EQBandRecord slot;
        EXPECT_TRUE (computeBandSlot (slot, 0, 3, [&] (Tyx::int32) { return settings; }));
        return slot;
    };
    const EQBandRecord peak = computed (band (kPeak, 6.f, 2000.f, 1.f, 48000.f));
    for (Tyx::uint32 type : {7u, 100u, 0xffffffffu})
    {
        SCOPED_TRACE (type);
        const EQBandRecord unknownType = computed (band (type, 6.f, 2000.f, 1.f, 48000.f));
        EXPECT_EQ (std::memcmp (&peak, &unknownType, sizeof (peak)), 0);
    }
    const EQBandRecord unknownRate = computed (band (kPeak, 6.f, 2000.f, 1.f, 0.f));
    EXPECT_EQ (std::memcmp (&peak, &unknownRate, sizeof (peak)), 0);
}

TEST (EQBandRecord, ComputingTouchesOnlyTheCoefficients)
{
    for (Tyx::uint32 type = 0; type < 8; type++)
    {
        SCOPED_TRACE (type);
        EQBandRecord record;
        std::memset (static_cast<void*> (&record), 0x77, sizeof (record));
        computeBiquad (record, type, -3.f, 500.f, 0.7f, 44100.f);
        const auto* bytes = reinterpret_cast<const unsigned char*> (&record);
        for (size_t i = 24; i < sizeof (record); i++)
            EXPECT_EQ (bytes[i], 0x77) << "byte " << i;
        EXPECT_TRUE (std::isfinite (record.a0) && std::isfinite (record.b2));
    }
}

TEST (EQBandRecord, TheDocumentedPeakGoesOutByteForByte)
{
    EQBandRecord record;
    computeBiquad (record, kPeak, 6.f, 1000.f, 1.f, 48000.f);
    normalizeBiquad (record);
    const unsigned char expected[24] = {0xc5, 0x38, 0x75, 0x3f, 0x0e, 0x63, 0xe8, 0xbf, 0x09, 0x90, 0x5f, 0x3f,
                                        0x00, 0x00, 0x80, 0x3f, 0x0e, 0x63, 0xe8, 0xbf, 0xcd, 0xc8, 0x54, 0x3f};
    EXPECT_EQ (std::memcmp (&record, expected, sizeof (expected)), 0);
}

} // namespace
} // namespace Veltaron
