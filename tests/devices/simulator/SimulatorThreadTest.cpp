#include "SimulatorFixture.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Veltaron::Testing {

namespace {

using SimulatorThread = SimulatorFixture;

/// Writes text to the FIFO as another process would: open, write, close.
bool writeFifo (const std::string& path, const std::string& text)
{
    int fd = ::open (path.c_str (), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool whole = ::write (fd, text.data (), text.size ()) == static_cast<ssize_t> (text.size ());
    ::close (fd);
    return whole;
}

} // namespace

TEST_F (SimulatorThread, ControlsFireTheObserversOnThePlugInsThreadOncePerChange)
{
    setVariable ("VELTARON_SIM_DEVICES", "256:1");
    ASSERT_NE (makeManager (), nullptr);
    RecordingObserver observer;
    RecordingObserver second;
    manager->addObserver (&observer);
    manager->addObserver (&observer);          // every connection pass registers again
    manager->addObserver (&second);
    manager->addObserver (nullptr);

    ASSERT_EQ (control ("changed 0x400"), kStatusOk);
    ASSERT_EQ (control ("disconnect 1"), kStatusOk);
    EXPECT_FALSE (manager->getDevice (1)->isConnected ());
    ASSERT_EQ (control ("connect 1"), kStatusOk);
    EXPECT_TRUE (manager->getDevice (1)->isConnected ());
    ASSERT_EQ (control ("meter 1 0 1"), kStatusOk);  // no change bits: no call

    // The control waits until its command ran, callbacks included.
    std::vector<RecordingObserver::Call> calls = observer.received ();
    ASSERT_EQ (calls.size (), 3u);
    EXPECT_EQ (calls[0].flags, kChangeDeviceInfo);
    EXPECT_EQ (calls[1].flags, kChangeDevices);
    EXPECT_EQ (calls[2].flags, kChangeDevices);
    for (const auto& call : calls)
        EXPECT_NE (call.thread, std::this_thread::get_id ());
    EXPECT_EQ (second.received ().size (), 3u);
}

TEST_F (SimulatorThread, ReadsCommandsFromTheControlFifo)
{
    const std::string fifo = folder + "/control";
    setVariable ("VELTARON_SIM_CONTROL", fifo);
    setVariable ("VELTARON_SIM_DEVICES", "258:2a");
    ASSERT_NE (makeManager (), nullptr);
    struct stat item {};
    ASSERT_EQ (::stat (fifo.c_str (), &item), 0);
    EXPECT_TRUE (S_ISFIFO (item.st_mode));

    RecordingObserver observer;
    manager->addObserver (&observer);
    // A command may arrive in pieces and several writers may come and go.
    ASSERT_TRUE (writeFifo (fifo, "# a comment\nmeter 2a 3 0.5\nchang"));
    ASSERT_TRUE (writeFifo (fifo, "ed 8\nnonsense\n"));
    ASSERT_TRUE (writeFifo (fifo, "disconnect 2a\n"));
    std::vector<RecordingObserver::Call> calls = observer.waitFor (2);
    ASSERT_EQ (calls.size (), 2u);
    EXPECT_EQ (calls[0].flags, kChangeSampleRate);
    EXPECT_EQ (calls[1].flags, kChangeDevices);
    EXPECT_NE (calls[0].thread, std::this_thread::get_id ());
    EXPECT_FALSE (manager->getDevice (0x2a)->isConnected ());
    MeterBlockRecord meters;
    ASSERT_EQ (get (manager->getDevice (0x2a), meters), kStatusOk);
    EXPECT_EQ (meters.triples[3].level, 0.5f);

    // The FIFO the manager made goes with it.
    releaseManager ();
    EXPECT_NE (::stat (fifo.c_str (), &item), 0);
}

TEST_F (SimulatorThread, AControlPathThatIsNoFifoIsSkipped)
{
    const std::string path = folder + "/plain";
    { std::ofstream (path) << "x"; }
    setVariable ("VELTARON_SIM_CONTROL", path);
    ASSERT_NE (makeManager (), nullptr);
    RecordingObserver observer;
    manager->addObserver (&observer);
    EXPECT_EQ (control ("changed 1"), kStatusOk);       // the exported control still works
    EXPECT_EQ (observer.received ().size (), 1u);
    releaseManager ();
    struct stat item {};
    EXPECT_EQ (::stat (path.c_str (), &item), 0);       // and the file is left alone
}

TEST_F (SimulatorThread, UpgradeCanReportFromThePlugInsThread)
{
    static std::atomic<int> onCaller {0};
    static std::atomic<int> elsewhere {0};
    static std::thread::id caller;
    caller = std::this_thread::get_id ();
    onCaller = 0;
    elsewhere = 0;
    ProgressFunction progress = [] (const char*, int32_t, double) {
        (std::this_thread::get_id () == caller ? onCaller : elsewhere)++;
    };
    IDevice* device = firstDevice ();
    ASSERT_NE (device, nullptr);

    ASSERT_EQ (control ("upgrade #0 0 20 own"), kStatusOk);
    EXPECT_EQ (device->upgradeFirmware (progress, 102), kStatusOk);
    EXPECT_EQ (onCaller, 0);
    EXPECT_GT (elsewhere, 0);

    ASSERT_EQ (control ("upgrade #0 0 20 caller"), kStatusOk);
    elsewhere = 0;
    EXPECT_EQ (device->upgradeFirmware (progress, 102), kStatusOk);
    EXPECT_GT (onCaller, 0);
    EXPECT_EQ (elsewhere, 0);
}

TEST_F (SimulatorThread, WorkForAThreadThatEndedEarlyFailsAtOnce)
{
    setVariable ("VELTARON_SIM_DEVICES", "256:1");
    ASSERT_NE (makeManager (), nullptr);
    RecordingObserver observer;
    manager->addObserver (&observer);
    ASSERT_EQ (control ("upgrade 1 0 10 own"), kStatusOk);
    ASSERT_EQ (control ("firmware 1 invalid"), kStatusOk);
    ASSERT_EQ (control ("thread end"), kStatusOk);

    // Sent right away, the first may still find the thread winding down with its job queued; either way no call
    // waits (a wait that never ends shows as the test's timeout).
    EXPECT_EQ (control ("changed 1"), kStatusFailed);
    EXPECT_EQ (control ("changed 2"), kStatusFailed);
    EXPECT_TRUE (observer.received ().empty ());

    static std::atomic<int> progressCalls;
    progressCalls = 0;
    IDevice* device = manager->getDevice (1);
    EXPECT_EQ (device->upgradeFirmware ([] (const char*, int32_t, double) { progressCalls++; }, 100), kStatusFailed);
    EXPECT_EQ (progressCalls, 0);
    EXPECT_FALSE (device->isFirmwareValid ());      // the upgrade never ran, so nothing was written
    uint32_t version = 0;
    ASSERT_EQ (device->getFirmwareVersion (version, 1), kStatusOk);
    EXPECT_EQ (version, 0x0105u);
    // The program's own calls do not need the thread and go on.
    ValueRecord buffer = makeValueRecord (kRecordBufferSize);
    EXPECT_EQ (get (device, buffer), kStatusOk);
}

TEST_F (SimulatorThread, ReleaseEndsTheThreadBeforeTheImageCloses)
{
    const std::string fifo = folder + "/control";
    setVariable ("VELTARON_SIM_CONTROL", fifo);
    ASSERT_NE (makeManager (), nullptr);
    RecordingObserver observer;
    manager->addObserver (&observer);

    // A writer keeps the plug-in's thread busy while the manager is released and the image closed.
    std::atomic<bool> writing {true};
    std::thread writer ([&] {
        // The reader may go between this thread's open and write: that must fail the write, not the process.
        sigset_t pipe;
        sigemptyset (&pipe);
        sigaddset (&pipe, SIGPIPE);
        pthread_sigmask (SIG_BLOCK, &pipe, nullptr);
        while (writing)
            writeFifo (fifo, "changed 0x1000\nmeter #0 all 0.5\n");
    });
    observer.waitFor (3);
    releaseManager ();
    size_t seen = observer.received ().size ();
    ASSERT_EQ (dlclose (image), 0);
    image = nullptr;
    std::this_thread::sleep_for (std::chrono::milliseconds (20));
    writing = false;
    writer.join ();
    EXPECT_GE (seen, 3u);
    EXPECT_EQ (observer.received ().size (), seen);     // nothing called back once release returned
}

} // namespace Veltaron::Testing
