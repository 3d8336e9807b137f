#pragma once

// Loads the built simulator bundle with dlopen and drives it through the plug-in interfaces only, with its
// settings, FIFO and log in the temporary folder of the test's own (HOME, XDG_* and TMPDIR point into it too).

#include "SimulatorControl.h"
#include "support/FileTestFolder.h"
#include "veltaron/DeviceInterface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Veltaron::Testing {

/// The built bundle: the build gives its path relative to the folder of this test executable.
inline std::string simulatorPath ()
{
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink ("/proc/self/exe", error);
    return (executable.parent_path () / VELTARON_SIMULATOR_RELATIVE_PATH).lexically_normal ().string ();
}

/// An IMixerObserver that remembers every call and the thread it came on.
class RecordingObserver : public IMixerObserver
{
public:
    struct Call
    {
        int32_t flags;
        std::thread::id thread;
    };

    int32_t onMixerChanged (int32_t flags) override
    {
        {
            std::lock_guard<std::mutex> guard (lock);
            calls.push_back ({flags, std::this_thread::get_id ()});
        }
        arrived.notify_all ();
        return 0;
    }

    int32_t reserved () override { return 0; }

    /// Waits until at least count calls came (at most two seconds); the calls so far.
    std::vector<Call> waitFor (size_t count)
    {
        std::unique_lock<std::mutex> guard (lock);
        arrived.wait_for (guard, std::chrono::seconds (2), [&] { return calls.size () >= count; });
        return calls;
    }

    std::vector<Call> received ()
    {
        std::lock_guard<std::mutex> guard (lock);
        return calls;
    }

private:
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<Call> calls;
};

class SimulatorFixture : public Tyx::Testing::FileTestFolder
{
protected:
    void SetUp () override
    {
        FileTestFolder::SetUp ();
        if (HasFatalFailure ())
            return;
        folder = root + "/work";
        setVariable ("VELTARON_SIM_DEVICES", std::nullopt);
        setVariable ("VELTARON_SIM_OPEN_STATUS", std::nullopt);
        setVariable ("VELTARON_SIM_CONTROL", std::nullopt);
        setVariable ("VELTARON_SIM_LOG", logPath ());

        image = dlopen (simulatorPath ().c_str (), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE (image, nullptr) << dlerror ();
        factory = reinterpret_cast<CreateDeviceManagerFunction> (dlsym (image, kCreateDeviceManagerName));
        controlFunction = reinterpret_cast<SimControlFunction> (dlsym (image, "VeltaronSimControl"));
        ASSERT_NE (factory, nullptr);
        ASSERT_NE (controlFunction, nullptr);
    }

    void TearDown () override
    {
        releaseManager ();
        if (image)
            dlclose (image);
        FileTestFolder::TearDown ();
    }

    /// Makes the manager from the present settings, as the program does.
    IDeviceManager* makeManager ()
    {
        releaseManager ();
        factory (&manager, kDeviceInterfaceVersion);
        return manager;
    }

    void releaseManager ()
    {
        if (manager)
            manager->release ();
        manager = nullptr;
    }

    /// The first device of the manager (made with the present settings when there is none yet).
    IDevice* firstDevice ()
    {
        if (!manager)
            makeManager ();
        return manager && manager->countDevices () > 0 ? manager->getDeviceAt (0) : nullptr;
    }

    int32_t control (const std::string& command) { return controlFunction (manager, command.c_str ()); }

    template <class R>
    static int32_t get (IDevice* device, R& record)
    {
        return device->getProperty (&record, sizeof (R));
    }

    template <class R>
    static int32_t set (IDevice* device, const R& record)
    {
        return device->setProperty (&record, sizeof (R));
    }

    /// Sets each record in turn; fails naming the first (counted from 1) the device did not take.
    template <class... R>
    static ::testing::AssertionResult setAll (IDevice* device, const R&... records)
    {
        return allOk ({set (device, records)...});
    }

    /// Reads each record in turn; fails naming the first (counted from 1) the device did not answer.
    template <class... R>
    static ::testing::AssertionResult getAll (IDevice* device, R&... records)
    {
        return allOk ({get (device, records)...});
    }

    static ::testing::AssertionResult allOk (std::initializer_list<int32_t> statuses)
    {
        int index = 1;
        for (int32_t status : statuses)
        {
            if (status != kStatusOk)
                return ::testing::AssertionFailure () << "record " << index << " answered " << status;
            index++;
        }
        return ::testing::AssertionSuccess ();
    }

    std::string logPath () const { return folder + "/records.log"; }

    std::vector<std::string> logLines () const
    {
        std::vector<std::string> lines;
        std::ifstream in (logPath ());
        for (std::string line; std::getline (in, line);)
            lines.push_back (line);
        return lines;
    }

    std::string folder;     ///< where a test's FIFO and log go
    void* image = nullptr;
    CreateDeviceManagerFunction factory = nullptr;
    SimControlFunction controlFunction = nullptr;
    IDeviceManager* manager = nullptr;
};

} // namespace Veltaron::Testing
