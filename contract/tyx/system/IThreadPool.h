#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// A piece of work for the thread pool.
class IThreadPoolWork : public IUnknown
{
public:
    /// Runs on a pool thread.
    virtual void work () = 0;

    static constexpr UIDBytes iid = uidFromText ("{61a9d3e4-8b0c-4f72-a5e6-c21f7d904b3a}");
};

/// The general thread pool of the process: short pieces of work run on a few threads made on demand.
class IThreadPool : public IUnknown
{
public:
    /// Queues the work (retained until it ran or was dropped); false once the pool is shut down.
    virtual bool addWork (IThreadPoolWork* work) = 0;
    /// The program ends: no more work is taken, work still queued is dropped, and the call returns when the
    /// work that runs has ended and the threads are gone. A second call does nothing.
    virtual void shutdown () = 0;
    /// Whether shutdown was called (until the module starts again).
    virtual bool isShutDown () = 0;

    static constexpr UIDBytes iid = uidFromText ("{f03b8c57-1d26-4a9e-8c74-b5e2096d1a3f}");
};

} // namespace Tyx
