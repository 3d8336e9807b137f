/*
 * Tests the meter tick code that turns a device's meter block into a fixed-size message. Levels
 * are written as floats into triples 12 bytes apart, starting at byte 4. The checks cover the 60
 * dB level-to-byte mapping and its table, which triple each strip type and number reads, and the
 * message layout: timestamp and header, then inputs, output pairs and effects pairs. They also
 * check that bounds hold for huge and negative counts.
 */
#include "controlpanel/mixer/meters/MeterTick.h"
#include "controlpanel/mixer/mixers/OrvantixComponent.h"

#include "veltaron/DeviceInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Veltaron;

namespace {

/// The block with the level of the triple at the byte offset set.
void setLevel (MeterBlockRecord& block, int32_t offset, float level)
{
    // memcpy places the float's bytes at any offset without needing float alignment.
    std::memcpy (reinterpret_cast<uint8_t*> (&block) + offset, &level, sizeof (level));
}

DeviceInfoRecord info (int32_t analog, int32_t spdif, int32_t inputs, int32_t outputs, int32_t effects)
{
    DeviceInfoRecord record;
    record.analogInputs = analog;
    record.spdifInputs = spdif;
    record.stripsBeforeReturns = inputs;
    record.outputCount = outputs;
    record.effectsUnitCount = effects;
    return record;
}

TEST (MeterTickTest, MeterBytesFollowTheSixtyDecibelScale)
{
    struct Case
    {
        float level;
        uint8_t byte;
    };
    // 1.0 and above map to 255, and 0.001 (-60 dB) and below to 0. 0.5 (about -6 dB) maps to 229
    // and 0.1 (-20 dB) to 169. Infinity saturates at 255, and negative infinity and NaN give 0.
    const Case cases[] = {{1.0f, 255}, {4.0f, 255}, {0.5f, 229}, {0.1f, 169}, {0.01f, 84}, {0.001f, 0}, {0.f, 0},
                          {-1.f, 0}, {std::numeric_limits<float>::infinity (), 255},
                          {-std::numeric_limits<float>::infinity (), 0}, {std::nanf (""), 0}, {3e38f, 255}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.level);
        EXPECT_EQ (OrvantixComponent::meterByte (c.level), c.byte);
    }
    // The table must rise from 0 to 1 without ever decreasing.
    const float* table = MeterTick::getTable ();
    EXPECT_EQ (table[0], 0.f);
    EXPECT_EQ (table[MeterTick::kTableSize - 1], 1.f);
    for (int32_t i = 1; i < MeterTick::kTableSize; i++)
        ASSERT_GE (table[i], table[i - 1]) << i;
}

TEST (MeterTickTest, StripsReadTheirTriplesAndReturnsAndOutputsTheirRightSide)
{
    MeterBlockRecord block;
    for (int32_t i = 0; i < MeterBlockRecord::kTriples; i++)
        setLevel (block, 4 + 12 * i, float (i + 1));
    const DeviceInfoRecord ox2 = info (2, 2, 8, 2, 2);
    struct Case
    {
        const char* name;
        int32_t type;
        int32_t number;
        int32_t offset;
        int32_t secondOffset;      ///< 0: none
    };
    // Analog 1 reads triple 1. S/PDIF 0 follows the two analog inputs at triple 2, and ADAT 1
    // follows both pairs at triple 5. Effects returns, main and outputs also read the next triple
    // as the right side.
    const Case cases[] = {
        {"analog 1", kChannelAnalogIn, 1, 16, 0},
        {"first S/PDIF", kChannelSpdifIn, 0, 28, 0},
        {"ADAT after both", kChannelAdatIn, 1, 4 + 12 * 5, 0},
        {"computer return 1", kChannelComputerReturn, 1, 232, 0},
        {"effects B", kChannelEffectsReturn, 1, 340, 352},
        {"output 0", kChannelOutput, 0, 388, 400},
        {"main", kChannelMain, 0, 364, 376},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        const MeterTick::Levels levels = MeterTick::stripLevels (block, ox2, c.type, c.number);
        // Converts the byte offset back to the level stored there, e.g. 232 gives (232 - 4) / 12 +
        // 1 = 20.
        EXPECT_EQ (levels.level, float ((c.offset - 4) / 12 + 1));
        EXPECT_EQ (levels.secondLevel, c.secondOffset ? float ((c.secondOffset - 4) / 12 + 1) : 0.f);
    }
    // Every case here must yield 0 instead of reading outside the block.
    EXPECT_EQ (MeterTick::stripLevels (block, ox2, 1, 0).level, 0.f) << "a type without meters";
    EXPECT_EQ (MeterTick::stripLevels (block, ox2, kChannelOutput, 9).level, 0.f) << "past the block";
    EXPECT_EQ (MeterTick::stripLevels (block, ox2, kChannelAnalogIn, -1).level, 0.f) << "before the block";
    // Counts whose sum exceeds the int32 range still give 0.
    EXPECT_EQ (MeterTick::stripLevels (block, info (2000000000, 2000000000, 0, 0, 0), kChannelAdatIn, 2000000000).level, 0.f);
}

TEST (MeterTickTest, TheMessageHoldsInputsThenOutputPairsThenEffectsPairs)
{
    MeterBlockRecord block;
    setLevel (block, 364, 1.0f);      // main left
    setLevel (block, 376, 0.5f);      // main right
    setLevel (block, 388, 0.1f);      // output 0 left
    setLevel (block, 400, 0.01f);     // output 0 right
    setLevel (block, 316, 0.5f);      // effects A left
    setLevel (block, 352, 1.0f);      // effects B right
    uint8_t message[MeterTick::kMessageSize];
    MeterTick::buildMessage (block, info (2, 2, 0, 2, 2), 0x0102030405060708ull, message);
    // The first eight bytes are the timestamp, least significant byte first. The next four are
    // fixed by this configuration.
    const uint8_t head[12] = {8, 7, 6, 5, 4, 3, 2, 1, 5, 0, 10, 0};
    EXPECT_EQ (std::memcmp (message, head, sizeof (head)), 0);
    // Order is main left and right, output 0 left and right, effects A, then effects B. Triples
    // never written read 0.
    const uint8_t meters[8] = {255, 229, 169, 84, 229, 0, 0, 255};
    EXPECT_EQ (std::memcmp (message + 12, meters, sizeof (meters)), 0);
    for (int32_t i = 20; i < MeterTick::kMessageSize; i++)
        ASSERT_EQ (message[i], 0) << i;

    setLevel (block, 4, 1.0f);
    setLevel (block, 16, 0.1f);
    // Three inputs, one output pair and no effects.
    MeterTick::buildMessage (block, info (2, 2, 3, 1, 0), 1, message);
    // Triples 0 to 2 come first (1.0, 0.1 and an unset 0), then the main pair.
    const uint8_t inputsFirst[5] = {255, 169, 0, 255, 229};
    EXPECT_EQ (std::memcmp (message + 12, inputsFirst, sizeof (inputsFirst)), 0);
    EXPECT_EQ (message[17], 0);
}

TEST (MeterTickTest, TheMessageNeverPassesItsEndOrTheBlocks)
{
    MeterBlockRecord block;
    for (int32_t i = 0; i < MeterBlockRecord::kTriples; i++)
        setLevel (block, 4 + 12 * i, 1.0f);
    uint8_t message[MeterTick::kMessageSize + 4];
    std::memset (message, 0xee, sizeof (message));
    // The buffer is four bytes longer and filled with 0xee, and only its first kMessageSize bytes
    // are passed. Any write past the message end would change the guard bytes.
    MeterTick::buildMessage (block, info (0, 0, 2000000000, 2000000000, 2000000000), 1,
                             *reinterpret_cast<uint8_t (*)[MeterTick::kMessageSize]> (message));
    // Each triple in the block is filled with 1.0, so every meter byte taken from the block is
    // 255.
    for (int32_t i = 12; i < 12 + MeterBlockRecord::kTriples; i++)
        EXPECT_EQ (message[i], 255) << i;
    for (int32_t i = 12 + MeterBlockRecord::kTriples; i < MeterTick::kMessageSize; i++)
        ASSERT_EQ (message[i], 0) << "triples past the block read 0: " << i;
    for (int32_t i = MeterTick::kMessageSize; i < MeterTick::kMessageSize + 4; i++)
        EXPECT_EQ (message[i], 0xee);
    MeterTick::buildMessage (block, info (0, 0, -5, -1, -1), 1, *reinterpret_cast<uint8_t (*)[MeterTick::kMessageSize]> (message));
    // Negative counts add no meters, so the first meter byte stays 0.
    EXPECT_EQ (message[12], 0) << "negative counts count nothing";
}

} // namespace
