#pragma once

// A clock the test moves by hand, installed for the lifetime of the object in place of the system's, so timers,
// debounces and pauses run on the test's time and no test waits for real.

#include "core/time/Clock.h"

#include <atomic>

namespace Tyx::Testing {

/// Stands still until the test sets or advances it; a sleep returns at once, is counted and moves the time on
/// by what it asked, as a real one would have. Any thread may read it or sleep on it.
class FakeClock : public Clock
{
public:
    explicit FakeClock (int64 start = 0) : time (start), installer (*this) {}

    // Clock
    int64 now () override { return time.load (); }
    void sleepFor (int64 milliseconds) override
    {
        if (milliseconds <= 0)
            return;
        sleeps++;
        time += milliseconds;
    }

    void set (int64 milliseconds) { time = milliseconds; }
    void advance (int64 milliseconds) { time += milliseconds; }
    int countSleeps () const { return sleeps.load (); } ///< sleeps of more than 0 ms so far
    void resetSleeps () { sleeps = 0; }

private:
    std::atomic<int64> time;
    std::atomic<int> sleeps {0};
    ScopedClock installer; ///< last member: installed once the time is set, removed first
};

} // namespace Tyx::Testing
