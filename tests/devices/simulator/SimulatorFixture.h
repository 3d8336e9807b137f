#pragma once

// Loads the built simulator bundle with dlopen and drives it through the plug-in interfaces only, with its
// settings, FIFO and log in a temporary folder of the test's own.

#include "SimulatorControl.h"
#include "support/TempFolder.h"
#include "veltaron/DeviceInterface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Veltaron::Testing {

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

class SimulatorFixture : public ::testing::Test
{
protected:
    void SetUp () override
    {
        ASSERT_TRUE (temp.isValid ());
        folder = temp.path ();
        setVariable ("VELTARON_SIM_DEVICES", std::nullopt);
        setVariable ("VELTARON_SIM_OPEN_STATUS", std::nullopt);
        setVariable ("VELTARON_SIM_CONTROL", std::nullopt);
        setVariable ("VELTARON_SIM_LOG", logPath ());

        image = dlopen (VELTARON_SIMULATOR_PATH, RTLD_NOW | RTLD_LOCAL);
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
        for (auto& [name, value] : saved)
        {
            if (value)
                setenv (name.c_str (), value->c_str (), 1);
            else
                unsetenv (name.c_str ());
        }
        temp.remove ();
    }

    /// Sets (or with nullopt removes) an environment variable until the test ends.
    void setVariable (const std::string& name, const std::optional<std::string>& value)
    {
        if (!saved.count (name))
        {
            const char* old = std::getenv (name.c_str ());
            saved[name] = old ? std::optional<std::string> (old) : std::nullopt;
        }
        if (value)
            setenv (name.c_str (), value->c_str (), 1);
        else
            unsetenv (name.c_str ());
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

    std::string logPath () const { return folder + "/records.log"; }

    std::vector<std::string> logLines () const
    {
        std::vector<std::string> lines;
        std::ifstream in (logPath ());
        for (std::string line; std::getline (in, line);)
            lines.push_back (line);
        return lines;
    }

    Tyx::Testing::TempFolder temp {"oxsim"};
    std::string folder;
    void* image = nullptr;
    CreateDeviceManagerFunction factory = nullptr;
    SimControlFunction controlFunction = nullptr;
    IDeviceManager* manager = nullptr;

private:
    std::map<std::string, std::optional<std::string>> saved;
};

} // namespace Veltaron::Testing
