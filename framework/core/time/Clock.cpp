#include "core/time/Clock.h"

#include "tyx/system/SystemModule.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace Tyx {

namespace {

class SystemClock final : public Clock
{
public:
    int64 now () override { return GetSystemTicks (); }
    void sleepFor (int64 milliseconds) override
    {
        if (milliseconds > 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (milliseconds));
    }
};

// Atomic because plug-in and worker threads read the clock while a test's GUI thread installs its own.
std::atomic<Clock*> installedClock {nullptr};

} // namespace

Clock& Clock::system ()
{
    // Never destroyed: a static destructor that sleeps or reads the time still finds it.
    static SystemClock* const theClock = new SystemClock;
    return *theClock;
}

Clock& Clock::get ()
{
    Clock* clock = installedClock.load (std::memory_order_acquire);
    return clock ? *clock : system ();
}

ScopedClock::ScopedClock (Clock& clock) : previous (installedClock.exchange (&clock, std::memory_order_acq_rel)) {}

ScopedClock::~ScopedClock ()
{
    installedClock.store (previous, std::memory_order_release);
}

} // namespace Tyx
