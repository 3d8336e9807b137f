// The signal watcher's std::thread, idle and stopped: TYX_THREADED_TEST
#include "controlpanel/app/SignalWatcher.h"
#include "tests/controlpanel/app/ThreadWakeups.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

long watcherWakeups ()
{
    return Veltaron::Testing::threadWakeups (Veltaron::SignalWatcher::kThreadName);
}

TEST (SignalWatcherTest, WaitsWithoutWakingUpUntilItsStop)
{
    Veltaron::SignalWatcher& watcher = Veltaron::SignalWatcher::instance ();
    ASSERT_TRUE (watcher.start ());
    long before = -1;
    const auto deadline = std::chrono::steady_clock::now () + std::chrono::seconds (10);
    while ((before = watcherWakeups ()) < 1 && std::chrono::steady_clock::now () < deadline)
        std::this_thread::yield ();     // until the thread named itself and went to sleep once
    ASSERT_GE (before, 1) << "no thread named \"" << Veltaron::SignalWatcher::kThreadName << "\"";

    // Idle, a thread that polls with a timeout wakes up every few tens of milliseconds; this one never (the
    // one allowed is the sleep it may still be on its way into).
    std::this_thread::sleep_for (std::chrono::milliseconds (400));
    EXPECT_LE (watcherWakeups () - before, 1);

    watcher.stop ();
    EXPECT_EQ (watcherWakeups (), -1);
    // It starts again after a stop.
    ASSERT_TRUE (watcher.start ());
    watcher.stop ();
}

} // namespace
