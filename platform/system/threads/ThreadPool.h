#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/system/IThreadPool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Tyx {

/// The general thread pool: up to a few threads, made when work waits and none is idle, kept until shutdown.
class ThreadPool : public Unknown, public IThreadPool
{
public:
    explicit ThreadPool (int32 maxThreads = 4) : maxThreads (maxThreads > 0 ? maxThreads : 1) {}
    ~ThreadPool () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IThreadPool
    bool addWork (IThreadPoolWork* work) override;
    void shutdown () override;
    bool isShutDown () override;

    /// The module starts again: the pool takes work again.
    void reopen ();
    /// The threads made so far and not yet ended (for inspection).
    int32 countThreads ();

private:
    const int32 maxThreads;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<AutoPtr<IThreadPoolWork>> queue;
    std::vector<std::thread> threads;
    int32 idle = 0;
    bool closed = false;

    void run ();
};

} // namespace Tyx
