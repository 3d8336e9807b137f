#pragma once

#include <cstdint>

namespace Veltaron {

struct DeviceInfoRecord;
struct MeterBlockRecord;

/// The numbers of the metering tick that need no mixer: where a strip's meters lie in the device's meter block,
/// the remote meter message built from the block, and the meter byte of a level. Every count of the device
/// information is device input: negative counts read as 0 and every offset into the block is checked.
class MeterTick
{
public:
    static constexpr int32_t kBlockSize = 580;
    static constexpr int32_t kFirstTriple = 4;             ///< byte of the first triple
    static constexpr int32_t kTripleSize = 12;
    static constexpr int32_t kComputerReturns = 220;       ///< byte of the first computer return
    static constexpr int32_t kEffectsReturns = 316;        ///< byte of the first effects return (A left)
    static constexpr int32_t kOutputs = 364;               ///< byte of the main pair, the other outputs after it
    static constexpr int32_t kMessageSize = 140;
    static constexpr int32_t kMaxMeterBytes = 128;         ///< bytes 12 to 139 of the message
    static constexpr int32_t kTableSize = 512;

    /// One triple of the block: linear levels, 1.0 full scale.
    struct Triple
    {
        float level = 0.f;
        float gateReduction = 0.f;
        float compReduction = 0.f;
    };

    /// What one strip shows: its triple, and for the stereo return and output strips the right level.
    struct Levels
    {
        float level = 0.f;
        float gateReduction = 0.f;
        float compReduction = 0.f;
        float secondLevel = 0.f;
    };

    /// The triple at a byte offset of the block; zeros when any part of it lies outside the block.
    static Triple tripleAt (const MeterBlockRecord& block, int64_t offset);
    /// The byte offset of the triple of a strip (its number within its type), or -1 for a type without one.
    static int64_t tripleOffset (const DeviceInfoRecord& info, int32_t channelType, int32_t number);
    /// The levels of a strip; the right level only for effects returns, outputs and the main strip.
    static Levels stripLevels (const MeterBlockRecord& block, const DeviceInfoRecord& info, int32_t channelType,
                               int32_t number);

    /// The type-5 message of the block: device ID, type 5, version 10, then the input meters, both sides of
    /// each output (main first) and of each effects unit; zeros after the last meter.
    static void buildMessage (const MeterBlockRecord& block, const DeviceInfoRecord& info, uint64_t deviceID,
                              uint8_t (&message)[kMessageSize]);

    /// 0 (-60 dB or below) to 255 (full scale and above) for a linear level; 0 for NaN.
    static uint8_t meterByte (float level);
    /// The table behind meterByte: 0..1 on the -60..0 dB scale for the levels i / 511.
    static const float* getTable ();

    /// A count of the device information: 0 when negative.
    static int32_t count (int32_t value) { return value < 0 ? 0 : value; }
};

} // namespace Veltaron
