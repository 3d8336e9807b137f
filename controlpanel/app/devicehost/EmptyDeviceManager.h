#pragma once

#include "veltaron/DeviceInterface.h"

namespace Veltaron {

/// The manager handed out when no plug-in module matches: it opens nothing and lists no device.
class EmptyDeviceManager : public IDeviceManager
{
public:
    static EmptyDeviceManager& instance ();     ///< process-wide, never freed

    int32_t open () override { return kStatusNoManager; }
    void release () override {}
    void getDriverVersion (uint32_t& version) override { version = 0; }
    void addObserver (IMixerObserver*) override {}
    IDevice* getDevice (uint64_t) override;                 ///< the EmptyDevice
    uint64_t getDeviceID (int32_t) override { return 0; }
    IDevice* getDeviceAt (int32_t) override;                ///< the EmptyDevice
    int32_t countDevices () override { return 0; }
    int32_t getProperty (void*, int32_t) override { return kStatusFailed; }
    int32_t setProperty (const void*, int32_t) override { return kStatusFailed; }
};

} // namespace Veltaron
