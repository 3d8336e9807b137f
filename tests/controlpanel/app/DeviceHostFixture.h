#pragma once

// Temporary HOME/XDG_* folders, a plug-in folder in them, and copies of the built simulator bundle to put there.

#include "tests/support/FileTestFolder.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IAlertService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Veltaron::Testing {

/// The built simulator: the build gives its path relative to the folder of this test executable.
inline std::string simulatorPath ()
{
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink ("/proc/self/exe", error);
    return (executable.parent_path () / VELTARON_SIMULATOR_RELATIVE_PATH).lexically_normal ().string ();
}

class DeviceHostFixture : public Tyx::Testing::FileTestFolder
{
protected:
    void SetUp () override
    {
        FileTestFolder::SetUp ();
        if (HasFatalFailure ())
            return;
        devices = root + "/Devices";
        std::filesystem::create_directories (devices);
        setVariable ("VELTARON_DEVICE_FOLDER", devices);
        setVariable ("VELTARON_SIM_DEVICES", std::nullopt);
        setVariable ("VELTARON_SIM_OPEN_STATUS", std::nullopt);
        setVariable ("VELTARON_SIM_CONTROL", std::nullopt);
        setVariable ("VELTARON_SIM_LOG", std::nullopt);
        // Whatever a test starts serves, announces and listens on loopback only, on free ports.
        setVariable ("VELTARON_REMOTE_ADDRESS", "127.0.0.1");
        setVariable ("VELTARON_REMOTE_PORT", "0");
        setVariable ("VELTARON_ANNOUNCE_ADDRESS", "127.0.0.1");
        setVariable ("VELTARON_ANNOUNCE_PORT", "0");
        setVariable ("VELTARON_DISCOVERY_PORT", "0");
        ::GetAlertService ()->clearAlerts ();
    }

    /// Copies the simulator into the plug-in folder under the name; its path.
    std::string addBundle (const std::string& name)
    {
        const std::string target = devices + "/" + name;
        std::filesystem::copy_file (simulatorPath (), target, std::filesystem::copy_options::overwrite_existing);
        return target;
    }

    /// The simulator as the only plug-in, with the given devices, the build's own resources and a record log;
    /// the log's path. For a program run in this process.
    std::string prepareSimulatedRun (const std::string& simulatedDevices)
    {
        addBundle ("orvantix-simulator.bundle");
        setVariable ("VELTARON_SIM_DEVICES", simulatedDevices);
        setVariable ("VELTARON_RESOURCE_FOLDER", std::nullopt);     // the build's own share/OXcontrolpanel
        const std::string logPath = root + "/sim.log";
        setVariable ("VELTARON_SIM_LOG", logPath);
        return logPath;
    }

    /// The texts of the alerts shown since SetUp, with their kinds.
    std::vector<std::pair<int32_t, std::string>> alerts ()
    {
        std::vector<std::pair<int32_t, std::string>> result;
        for (int32_t i = 0; i < ::GetAlertService ()->countAlerts (); i++)
        {
            Tyx::AlertRecord record;
            if (!::GetAlertService ()->getAlert (i, record))
                continue;
            char text[512] = {};
            record.text.toASCII (text, sizeof (text));
            result.emplace_back (record.kind, text);
        }
        return result;
    }

    std::string devices;    ///< the plug-in folder
};

} // namespace Veltaron::Testing
