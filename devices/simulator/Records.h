#pragma once

// The records a simulated device knows: their sizes and whether the program may set them. Header-only, so the
// tests that drive the built bundle read the same table the bundle was compiled with.

#include "veltaron/DeviceInterface.h"

#include <cstdint>

namespace Veltaron::Simulator {

/// One record a simulated device answers.
struct RecordSpec
{
    int32_t id;         ///< the record's id (its first four bytes)
    int32_t size;       ///< the record's byte count: a shorter buffer is refused
    bool settable;      ///< false for records only the device fills
};

/// Every record a simulated device answers; the manager's record 139 is not among them.
inline constexpr RecordSpec kRecordSpecs[] = {
    {kRecordChannelName, sizeof (ChannelNameRecord), false},
    {kRecordParamInfo, sizeof (ParamInfoRecord), false},
    {kRecordChannelParam, sizeof (ChannelParamRecord), true},
    {kRecordParamCatalog, sizeof (ParamCatalogRecord), false},
    {kRecordDeviceInfo, sizeof (DeviceInfoRecord), false},
    {kRecordDeviceName, sizeof (DeviceNameRecord), true},
    {kRecordSampleRateList, sizeof (SampleRateListRecord), false},
    {kRecordClockSourceList, sizeof (ClockSourceListRecord), false},
    {kRecordDigitalModeList, sizeof (DigitalModeListRecord), false},
    {kRecordStreamingMode, sizeof (ValueRecord), true},
    {kRecordBufferSize, sizeof (ValueRecord), true},
    {kRecordClockSource, sizeof (ClockSourceRecord), true},
    {kRecordDigitalMode, sizeof (DigitalModeRecord), true},
    {kRecordSampleRate, sizeof (SampleRateRecord), true},
    {kRecordUpdateBracket, sizeof (ValueRecord), true},
    {kRecordLockoutCode, sizeof (LockoutCodeRecord), true},
    {kRecordEQCoefficients, sizeof (EQCoefficientsRecord), true},
    {kRecordDSPMixer, sizeof (ValueRecord), true},
    {kRecordMixToSpdifIn, sizeof (ValueRecord), true},
    {kRecordMixToSpdifOut, sizeof (ValueRecord), true},
    {kRecordEffectsParam, sizeof (EffectsParamRecord), true},
    {kRecordMeterBlock, sizeof (MeterBlockRecord), false},
    {kRecordDSPEngineCheck, sizeof (DSPEngineCheckRecord), false},
};

/// The entry of a record id, or null for a record a simulated device does not know.
constexpr const RecordSpec* findRecordSpec (int32_t id)
{
    for (const RecordSpec& spec : kRecordSpecs)
        if (spec.id == id)
            return &spec;
    return nullptr;
}

} // namespace Veltaron::Simulator
