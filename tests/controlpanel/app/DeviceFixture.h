#pragma once

// The device rung of the fixture ladder (host -> device -> mixer -> strip): the simulated interface opened in
// the process-wide plug-in host with the test's devices, its control commands and its record log. Every plug-in
// the test opened is unloaded again after it.

#include "tests/controlpanel/app/DeviceHostFixture.h"

#include "controlpanel/app/devicehost/DeviceManagerFactory.h"
#include "controlpanel/app/devicehost/DeviceManagerModule.h"
#include "devices/simulator/SimulatorControl.h"
#include "veltaron/DeviceInterface.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Veltaron::Testing {

class DeviceFixture : public DeviceHostFixture
{
protected:
    void SetUp () override
    {
        DeviceHostFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        logPath = root + "/sim.log";
        setVariable ("VELTARON_SIM_LOG", logPath);
    }

    void TearDown () override
    {
        DeviceManagerFactory* factory = DeviceManagerFactory::peekInstance ();
        if (factory && firstModule >= 0)
            for (int32_t i = firstModule; i < factory->countModules (); i++)
                factory->getModule (i)->unload ();
        if (copy)
            dlclose (copy);
        copy = nullptr;
        managers.clear ();
        DeviceHostFixture::TearDown ();
    }

    /// Opens one simulator bundle with the devices ("256:1001,260:1002"; a bare model code gets an ID of its own).
    void openSimulator (const std::string& deviceList, const std::string& bundle = "orvantix-simulator.bundle")
    {
        setVariable ("VELTARON_SIM_DEVICES", deviceList);
        const std::string path = addBundle (bundle);
        DeviceManagerFactory* factory = DeviceManagerFactory::instance ();
        const int32_t before = factory->countModules ();
        if (firstModule < 0)
            firstModule = before;
        factory->scan (devices);
        // A scan of the folder lists earlier bundles again: only the new one is opened.
        for (int32_t i = before; i < factory->countModules (); i++)
        {
            DeviceManagerModule* module = factory->getModule (i);
            if (module->getPath () != path)
                continue;
            ASSERT_TRUE (module->load ());
            ASSERT_EQ (module->getManager ()->open (), 0);
            managers.push_back (module->getManager ());
        }
        if (!copy)
        {
            copy = dlopen (path.c_str (), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
            ASSERT_NE (copy, nullptr);
            controlFunction = reinterpret_cast<SimControlFunction> (dlsym (copy, "VeltaronSimControl"));
        }
    }

    /// Runs a control command on the first simulator.
    void control (const std::string& command)
    {
        ASSERT_NE (controlFunction, nullptr);
        ASSERT_EQ (controlFunction (managers.front (), command.c_str ()), 0) << command;
    }

    /// The first simulator's device at the index, or null.
    IDevice* device (int32_t index = 0) { return managers.empty () ? nullptr : managers.front ()->getDeviceAt (index); }

    /// The record log's lines since the last clearLog.
    std::vector<std::string> logLines () const
    {
        std::ifstream in (logPath);
        std::vector<std::string> lines;
        for (std::string line; std::getline (in, line);)
            lines.push_back (line);
        return {lines.begin () + Tyx::int64 (std::min (lines.size (), logMark)), lines.end ()};
    }
    /// Only the log's lines since the last clearLog that start with the prefix ("set ", "get 0000...").
    std::vector<std::string> logLines (const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : logLines ())
            if (line.compare (0, prefix.size (), prefix) == 0)
                lines.push_back (line);
        return lines;
    }
    void clearLog () { logMark += logLines ().size (); }

    /// The log lines of sets of one record.
    std::vector<std::string> setsOf (int32_t record) const
    {
        std::vector<std::string> result;
        for (const std::string& line : logLines ())
        {
            std::istringstream words (line);
            std::string verb, device;
            int32_t id = 0;
            if (words >> verb >> device >> id && verb == "set" && id == record)
                result.push_back (line);
        }
        return result;
    }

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

    std::string logPath;
    size_t logMark = 0;
    int32_t firstModule = -1;
    std::vector<IDeviceManager*> managers;
    void* copy = nullptr;
    SimControlFunction controlFunction = nullptr;
};

} // namespace Veltaron::Testing
