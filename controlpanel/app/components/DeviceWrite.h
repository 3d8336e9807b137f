#pragma once

#include "veltaron/DeviceInterface.h"

#include <cstdint>

namespace Veltaron {

/// Writes one record to the device; true when the device took it. Every device write of the program goes through
/// here, so that no refusal passes unseen: a caller that has nothing to do about one says so with (void).
[[nodiscard]] inline bool writeDeviceRecord (IDevice& device, const void* record, int32_t size)
{
    return device.setProperty (record, size) == kStatusOk;
}

/// The same for a record struct of the device interface, written whole.
template <class Record>
[[nodiscard]] bool writeDeviceRecord (IDevice& device, const Record& record)
{
    return writeDeviceRecord (device, &record, int32_t (sizeof (Record)));
}

} // namespace Veltaron
