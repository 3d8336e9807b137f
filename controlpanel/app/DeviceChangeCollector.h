#pragma once

#include "core/kernel/GuiThread.h"

#include "veltaron/DeviceInterface.h"

#include <atomic>
#include <cstdint>

namespace Veltaron {

/// The device-change bits a plug-in posts from its own thread, collected and handed out in one batch 200 ms
/// after the first tick that saw them.
class DeviceChangeCollector
{
public:
    static constexpr int64_t kDebounce = 200;  ///< milliseconds from the first tick that sees bits

    /// Keeps the bits the program reacts to (0x2 and bits above 0x1000 are dropped); any thread.
    void post (int32_t flags) { pending.fetch_or (flags & kChangeKeptMask, std::memory_order_relaxed); }
    /// The tick, on the GUI thread: the batch once its time has come, else 0.
    int32_t take (int64_t now)
    {
        TYX_ASSERT_GUI_THREAD ();
        if (pending.load (std::memory_order_relaxed) == 0)
            return 0;
        if (deadline == 0)
        {
            deadline = now + kDebounce;
            return 0;
        }
        if (now < deadline)
            return 0;
        deadline = 0;
        // One exchange: a bit set between a read and a clear would be lost.
        return pending.exchange (0, std::memory_order_relaxed);
    }
    int32_t peek () const { return pending.load (std::memory_order_relaxed); } ///< the bits not yet handed out

private:
    std::atomic<int32_t> pending {0};
    int64_t deadline = 0;       ///< GUI thread only; 0 while no batch is collecting
};

} // namespace Veltaron
