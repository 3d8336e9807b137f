#pragma once

// The simulator's own export besides the factory: the control commands of its FIFO, for tests that load the
// bundle themselves. The program never calls it.

#include "veltaron/DeviceInterface.h"

/// Runs one control command (the FIFO's language, see README.md) on the manager's thread and waits until it
/// has run, so any onMixerChanged it fires has been delivered. Answers 0, or kStatusFailed for a malformed
/// command or a manager this bundle did not make (or already released).
extern "C" __attribute__ ((visibility ("default"))) int32_t VeltaronSimControl (Veltaron::IDeviceManager* manager,
                                                                               const char* command);

namespace Veltaron {

/// The control function's type, for a lookup by name.
using SimControlFunction = int32_t (*) (IDeviceManager* manager, const char* command);

} // namespace Veltaron
