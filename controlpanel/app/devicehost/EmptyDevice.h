#pragma once

#include "veltaron/DeviceInterface.h"

namespace Veltaron {

/// The device handed out when no plug-in lists an identifier: harmless answers, so callers never test for null.
class EmptyDevice : public IDevice
{
public:
    static EmptyDevice& instance ();    ///< process-wide, never freed

    void reset () override {}
    int32_t getFirmwareVersion (uint32_t&, int32_t) override { return 0; } ///< leaves the version unwritten
    bool isFirmwareValid () override { return false; }
    int32_t upgradeFirmware (ProgressFunction, int32_t) override { return 1; }
    uint64_t getDeviceID () override { return 0; }
    int32_t getDeviceType () override { return 0; }
    bool isConnected () override { return false; }
    void idle (SleepFunction) override {}
    int32_t reserved1 () override { return 0; }
    int32_t reserved2 () override { return 0; }
    int32_t getProperty (void*, int32_t) override { return kStatusNotSupported; }
    int32_t setProperty (const void*, int32_t) override { return 0; }
    const char* getName () override { return "EmptyDevice"; }
    const char* getModelName () override { return "EmptyDevice"; }
};

} // namespace Veltaron
