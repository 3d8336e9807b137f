#pragma once

// The simulated interface loaded straight from its bundle, with its record log, for the strips' tests.

#include "tests/controlpanel/app/DeviceHostFixture.h"

#include "controlpanel/app/DeviceManagerModule.h"
#include "veltaron/DeviceInterface.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Veltaron::Testing {

class SimulatedDeviceFixture : public DeviceHostFixture
{
protected:
    /// Loads a copy of the simulator with the listed devices ("256", "258:ABCD", ...) and opens it.
    void startDevices (const std::string& devices)
    {
        setVariable ("VELTARON_SIM_DEVICES", devices);
        logPath = root + "/records.log";
        setVariable ("VELTARON_SIM_LOG", logPath);
        module = std::make_unique<DeviceManagerModule> (Tyx::String ("orvantix-simulator"),
                                                        addBundle ("orvantix-simulator.bundle"));
        ASSERT_TRUE (module->load ());
        ASSERT_EQ (module->getManager ()->open (), 0);
    }

    void TearDown () override
    {
        if (module)
            module->unload ();
        module.reset ();
        DeviceHostFixture::TearDown ();
    }

    IDevice* device (int32_t index = 0) { return module->getManager ()->getDeviceAt (index); }

    /// The record log's lines since the last clearLog.
    std::vector<std::string> logLines () const
    {
        std::vector<std::string> lines;
        std::ifstream in (logPath);
        std::string line;
        for (size_t n = 0; std::getline (in, line); n++)
            if (n >= skipped)
                lines.push_back (line);
        return lines;
    }
    /// Only the log's lines that start with the prefix ("set ", "get 0000...").
    std::vector<std::string> logLines (const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : logLines ())
            if (line.compare (0, prefix.size (), prefix) == 0)
                lines.push_back (line);
        return lines;
    }
    void clearLog () { skipped += logLines ().size (); }

    /// The log line of a set of the record's bytes by the device.
    static std::string setLine (uint64_t deviceID, const void* record, size_t size)
    {
        char head[64];
        std::snprintf (head, sizeof (head), "set %016llx %d %zu ", static_cast<unsigned long long> (deviceID),
                       *static_cast<const int32_t*> (record), size);
        std::string line = head;
        for (size_t i = 0; i < size; i++)
        {
            char hex[3];
            std::snprintf (hex, sizeof (hex), "%02x", static_cast<const unsigned char*> (record)[i]);
            line += hex;
        }
        return line;
    }
    /// The log line of record 109 ("<iiifi": id, number, channel type, value, parameter id).
    static std::string paramLine (uint64_t deviceID, int32_t number, int32_t channelType, float value, int32_t paramID)
    {
        ChannelParamRecord record;
        record.number = number;
        record.channelType = channelType;
        record.value = value;
        record.paramID = paramID;
        return setLine (deviceID, &record, sizeof (record));
    }

    std::unique_ptr<DeviceManagerModule> module;
    std::string logPath;
    size_t skipped = 0;
};

} // namespace Veltaron::Testing
