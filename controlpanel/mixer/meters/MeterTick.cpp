/*
 * Turns the device's raw meter block into strip levels and into the type-5 remote meter message.
 * tripleOffset maps a channel type and number to a byte offset using the clamped counts from the
 * device information. tripleAt reads a triple there only when it lies entirely inside the block.
 * meterByte maps linear levels to bytes through a 512-entry table, which is built once on first
 * use and shared for the rest of the process.
 */
#include "controlpanel/mixer/meters/MeterTick.h"

#include "controlpanel/app/shared/MeterScale.h"

#include "veltaron/DeviceInterface.h"

#include <array>
#include <cmath>
#include <cstring>

namespace Veltaron {

// These checks keep the byte offsets used below in step with the records' layouts.
static_assert (sizeof (MeterBlockRecord) == MeterTick::kBlockSize);
static_assert (sizeof (MeterTriple) == sizeof (MeterTick::Triple));

namespace {

/// The process-wide scale the table is built from: made in full range, turned to the -60..0 dB range once.
struct MeterByteTable
{
    Devices::MeterScale scale {Devices::MeterScale::kFullRange, 0};
    std::array<float, MeterTick::kTableSize> values {};

    MeterByteTable ()
    {
        scale.setMode (Devices::MeterScale::kSecondCustom);
        const float low = scale.getLow ();
        const float inverseSpan = scale.getInverseSpan ();
        for (int32_t i = 0; i < MeterTick::kTableSize; i++)
        {
            // Entry i belongs to the linear level i / 511, so entry 511 is full scale. That
            // level's dB value is mapped onto the scale's 0..1 span, and anything below the low
            // end clamps to 0.
            const float position = (scale.toDb (float (i) / float (MeterTick::kTableSize - 1)) - low) * inverseSpan;
            values[size_t (i)] = position < 0.f ? 0.f : (position > 1.f ? 1.f : position);
        }
    }
};

const MeterByteTable& table ()
{
    // A function-local static is built on the first call, once, even with concurrent first calls.
    static const MeterByteTable theTable;
    return theTable;
}

void putLE16 (uint8_t* at, uint16_t value)
{
    // Writes the low byte first. Example: 10 is written as 0x0A, 0x00.
    at[0] = uint8_t (value);
    at[1] = uint8_t (value >> 8);
}

} // namespace

MeterTick::Triple MeterTick::tripleAt (const MeterBlockRecord& block, int64_t offset)
{
    Triple triple;
    // The triple must start at or after byte 4 and end by byte 580. Example: offset 568 is read,
    // but 572 returns zeros. Negative offsets fail the first test.
    if (offset < kFirstTriple || offset + kTripleSize > kBlockSize)
        return triple;
    // Copying the bytes avoids reading floats through a misaligned or differently typed pointer.
    std::memcpy (&triple, reinterpret_cast<const uint8_t*> (&block) + offset, sizeof (triple));
    return triple;
}

int64_t MeterTick::tripleOffset (const DeviceInfoRecord& info, int32_t channelType, int32_t number)
{
    // The arithmetic is done in 64 bits, so even a huge count or number cannot overflow; tripleAt
    // rejects offsets that fall outside the block.
    const int64_t e = number;
    const int64_t analog = count (info.analogInputs);
    const int64_t spdif = count (info.spdifInputs);
    switch (channelType)
    {
    case kChannelAnalogIn: return kFirstTriple + kTripleSize * e;
    case kChannelSpdifIn: return kFirstTriple + kTripleSize * (analog + e);
    // Inputs are packed as analog, then S/PDIF, then ADAT. Example: 8 analog and 2 S/PDIF inputs
    // put ADAT input 3 at 4 + 12 × 13 = 160.
    case kChannelAdatIn: return kFirstTriple + kTripleSize * (analog + spdif + e);
    case kChannelComputerReturn: return kComputerReturns + kTripleSize * e;
    case kChannelEffectsReturn: return kEffectsReturns + 2 * kTripleSize * e;
    // Returns and outputs take two triples each, left then right. Output n follows the main pair,
    // hence n + 1.
    case kChannelOutput: return kOutputs + 2 * kTripleSize * (e + 1);
    case kChannelMain: return kOutputs + 2 * kTripleSize * e;
    default: return -1;
    }
}

MeterTick::Levels MeterTick::stripLevels (const MeterBlockRecord& block, const DeviceInfoRecord& info,
                                          int32_t channelType, int32_t number)
{
    Levels levels;
    const int64_t offset = tripleOffset (info, channelType, number);
    if (offset < 0)
        return levels;
    const Triple triple = tripleAt (block, offset);
    levels.level = triple.level;
    levels.gateReduction = triple.gateReduction;
    levels.compReduction = triple.compReduction;
    if (channelType == kChannelEffectsReturn || channelType == kChannelOutput || channelType == kChannelMain)
        levels.secondLevel = tripleAt (block, offset + kTripleSize).level;
    return levels;
}

void MeterTick::buildMessage (const MeterBlockRecord& block, const DeviceInfoRecord& info, uint64_t deviceID,
                              uint8_t (&message)[kMessageSize])
{
    // Zero-filling first leaves every byte after the last meter at 0.
    std::memset (message, 0, sizeof (message));
    // The device ID is written in eight bytes, low byte first.
    for (int i = 0; i < 8; i++)
        message[i] = uint8_t (deviceID >> (8 * i));
    putLE16 (message + 8, 5);
    putLE16 (message + 10, 10);

    int32_t n = 0;
    auto put = [&] (int64_t offset) {
        if (n < kMaxMeterBytes)
            message[12 + n++] = meterByte (tripleAt (block, offset).level);
    };
    const int64_t inputs = count (info.stripsBeforeReturns);
    const int64_t outputs = count (info.outputCount);
    const int64_t effects = count (info.effectsUnitCount);
    // Bounded by the message, not by the counts: a count of two billion costs nothing.
    for (int64_t i = 0; i < inputs && n < kMaxMeterBytes; i++)
        put (kFirstTriple + kTripleSize * i);
    // Both sides of every output are sent, starting at the main pair. Example: 18 inputs, 4
    // outputs and 2 effects units fill 18 + 8 + 4 = 30 bytes.
    for (int64_t i = 0; i < 2 * outputs && n < kMaxMeterBytes; i++)
        put (kOutputs + kTripleSize * i);
    for (int64_t i = 0; i < 2 * effects && n < kMaxMeterBytes; i++)
        put (kEffectsReturns + kTripleSize * i);
}

uint8_t MeterTick::meterByte (float level)
{
    if (std::isnan (level))
        return 0;
    // Clamped while still a float: a huge or infinite level never reaches the integer conversion.
    float scaled = level * float (kTableSize - 1);
    // The inverted test also maps negative levels to 0.
    if (!(scaled > 0.f))
        scaled = 0.f;
    if (scaled > float (kTableSize - 1))
        scaled = float (kTableSize - 1);
    // Truncation picks the table entry at or below the level. Example: 0.5 scales to 255.5 and
    // reads entry 255, and the entry times 255 is truncated again.
    const int32_t k = int32_t (scaled);
    return uint8_t (table ().values[size_t (k)] * 255.f);
}

const float* MeterTick::getTable ()
{
    // The pointer stays valid for the life of the process and gives kTableSize entries.
    return table ().values.data ();
}

} // namespace Veltaron
