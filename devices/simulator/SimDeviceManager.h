#pragma once

#include "EventLog.h"
#include "SimDevice.h"
#include "Settings.h"
#include "veltaron/DeviceInterface.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Veltaron::Simulator {

/// The simulator's device manager: its devices, the program's observers and the plug-in's own thread, which
/// reads control commands from the FIFO (and from the exported control function) and fires onMixerChanged.
/// `release` ends the thread before it frees anything, so no plug-in code runs once it has returned.
class SimDeviceManager final : public IDeviceManager
{
public:
    explicit SimDeviceManager (const Settings& settings);

    // IDeviceManager
    int32_t open () override;
    void release () override;
    void getDriverVersion (uint32_t& version) override;
    void addObserver (IMixerObserver* observer) override;
    IDevice* getDevice (uint64_t deviceID) override;
    uint64_t getDeviceID (int32_t index) override;
    IDevice* getDeviceAt (int32_t index) override;
    int32_t countDevices () override;
    int32_t getProperty (void* record, int32_t size) override;
    int32_t setProperty (const void* record, int32_t size) override;

    /// Runs one control command on the plug-in's thread and waits for it; 0, or kStatusFailed for a malformed
    /// or refused command (reported on stderr). Called on the plug-in's thread itself, it runs at once.
    int32_t control (const std::string& command);
    /// Runs work on the plug-in's thread and answers its result once it has run; kStatusFailed at once, without
    /// running it, once that thread has ended (released, or ended early).
    int32_t runOnThread (const std::function<int32_t ()>& work);
    /// The record log shared by the manager's devices.
    EventLog& getLog () { return log; }

    /// The manager behind a pointer the factory handed out, or null when it is none of ours (or released).
    static SimDeviceManager* find (IDeviceManager* manager);

    /// The packed driver version this plug-in reports.
    static constexpr uint32_t kDriverVersion = 1u << 28 | 4u << 20 | 2u << 16 | 17u;

private:
    struct Job
    {
        std::function<int32_t ()> work;
        int32_t result = kStatusFailed;
        bool done = false;
    };

    ~SimDeviceManager ();

    void startThread ();
    void threadMain ();
    void runJobs ();
    bool threadShouldEnd ();
    void threadEnds ();
    void readControlFifo (std::string& pending);
    void openControlFifo (const std::string& path);
    int32_t execute (const std::string& command);
    int32_t executeTokens (const std::vector<std::string>& words, int32_t& changes);
    SimDevice* findDevice (const std::string& selector);
    void notify (int32_t flags);

    EventLog log;
    const int32_t openStatus;
    std::vector<std::unique_ptr<SimDevice>> devices;

    std::mutex observerLock;
    std::vector<IMixerObserver*> observers;

    std::mutex managerLock;
    int32_t hostInControl = 0;
    int32_t forcedHostStatus = 0;

    std::thread thread;
    std::thread::id threadID;
    int wakeFd = -1;
    int fifoFd = -1;
    std::string createdFifo;            ///< the FIFO's path when this manager made it (removed at release)
    std::mutex queueLock;
    std::condition_variable jobDone;
    std::deque<std::shared_ptr<Job>> queue;
    bool stopping = false;
    bool endRequested = false;          ///< the "thread end" control: the thread ends as a failing driver's would
    bool threadEnded = false;           ///< the thread has left its loop: nothing queued will run any more
};

} // namespace Veltaron::Simulator
