#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

/// Steady time and waits: where every timer, debounce, time-out and pause of the program reads the time and
/// sleeps. The process uses the system's monotonic clock until a test installs one of its own (ScopedClock).
/// Any thread may read the clock in use; a clock must answer from any thread that can reach it.
class Clock
{
public:
    virtual ~Clock () = default;

    /// Milliseconds on a count that never runs backwards; only differences mean anything.
    virtual int64 now () = 0;
    /// Blocks the calling thread for the milliseconds; returns at once for 0 or less.
    virtual void sleepFor (int64 milliseconds) = 0;

    /// The clock in use: the one installed last and not yet removed, else the system's.
    static Clock& get ();
    /// The system's monotonic clock, whatever is installed.
    static Clock& system ();
};

/// Installs a clock for its own lifetime and puts back the one it replaced; installers nest, innermost first.
/// The clock must outlive the installer; install and remove on one thread, while no other thread installs.
class ScopedClock
{
public:
    explicit ScopedClock (Clock& clock);
    ~ScopedClock ();
    ScopedClock (const ScopedClock&) = delete;
    ScopedClock& operator= (const ScopedClock&) = delete;

private:
    Clock* previous;
};

} // namespace Tyx
