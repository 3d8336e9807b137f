#include "tyx/base/Unknown.h"
#include "tyx/system/IThreadPool.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace Tyx {
namespace {

/// Work that counts its runs and, when told, holds its thread until it is let go.
class CountingWork : public Unknown, public IThreadPoolWork
{
public:
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IThreadPoolWork> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    void work () override
    {
        std::unique_lock<std::mutex> guard (lock);
        started = true;
        changed.notify_all ();
        changed.wait (guard, [this] { return !hold; });
        runs++;
    }

    void waitUntilStarted ()
    {
        std::unique_lock<std::mutex> guard (lock);
        changed.wait (guard, [this] { return started; });
    }
    void letGo ()
    {
        std::lock_guard<std::mutex> guard (lock);
        hold = false;
        changed.notify_all ();
    }

    std::atomic<int> runs {0};
    bool hold = false;

private:
    std::mutex lock;
    std::condition_variable changed;
    bool started = false;
};

TEST (ThreadPool, RunsWorkAndAtShutDownWaitsForTheRunningDropsTheQueued)
{
    IThreadPool& pool = *GetThreadPool ();
    ASSERT_FALSE (pool.isShutDown ());

    auto quick = makeAuto<CountingWork> ();
    ASSERT_TRUE (pool.addWork (quick));
    auto held = makeAuto<CountingWork> ();
    held->hold = true;
    ASSERT_TRUE (pool.addWork (held));
    held->waitUntilStarted ();

    // Keep every thread busy so the next piece stays queued.
    std::vector<AutoPtr<CountingWork>> blockers;
    for (int i = 0; i < 8; i++)
    {
        blockers.push_back (makeAuto<CountingWork> ());
        blockers.back ()->hold = true;
        ASSERT_TRUE (pool.addWork (blockers.back ()));
    }
    std::thread release ([&] {
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        held->letGo ();
        for (auto& blocker : blockers)
            blocker->letGo ();
    });
    pool.shutdown ();
    release.join ();

    EXPECT_TRUE (pool.isShutDown ());
    EXPECT_EQ (held->runs.load (), 1);       // the running work ended before shutdown returned
    int blockersRun = 0;
    for (auto& blocker : blockers)
        blockersRun += blocker->runs.load ();
    EXPECT_LT (blockersRun, 8);               // at most as many as there are threads ran; the rest were dropped
    for (auto& blocker : blockers)
        EXPECT_EQ (blocker->getRetainCount (), 1);      // the pool kept no reference
    auto late = makeAuto<CountingWork> ();
    EXPECT_FALSE (pool.addWork (late));
    pool.shutdown ();                           // a second call does nothing

    // A new start of the module takes work again.
    ASSERT_EQ (TyxModuleMain (nullptr, 1), 1);
    EXPECT_FALSE (pool.isShutDown ());
    auto again = makeAuto<CountingWork> ();
    ASSERT_TRUE (pool.addWork (again));
    again->waitUntilStarted ();
    pool.shutdown ();
    EXPECT_EQ (again->runs.load (), 1);
    ASSERT_EQ (TyxModuleMain (nullptr, 1), 1);
}

} // namespace
} // namespace Tyx
