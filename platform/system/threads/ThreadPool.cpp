/*
 * Runs queued work items on threads made on demand. addWork keeps a shared reference to each item
 * and makes a new thread only when none is idle and the cap allows; otherwise it wakes one waiting
 * thread. Each thread loops in run, taking items from the front under the lock and running them
 * with it released. shutdown closes the pool, drops queued items and ends the threads; reopen lets
 * addWork accept items again, and the next item starts threads afresh.
 */
#include "threads/ThreadPool.h"

namespace Tyx {

ThreadPool::~ThreadPool ()
{
    shutdown ();
}

tresult ThreadPool::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IThreadPool> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

bool ThreadPool::addWork (IThreadPoolWork* work)
{
    if (!work)
        return false;
    std::lock_guard<std::mutex> guard (lock);
    if (closed)
        return false;
    AutoPtr<IThreadPoolWork> kept;
    kept.share (work);
    queue.push_back (std::move (kept));
    // idle counts threads blocked in the wait below; with maxThreads 4, two threads and one idle,
    // the item wakes that thread rather than making a third.
    if (idle == 0 && int32 (threads.size ()) < maxThreads)
        threads.emplace_back ([this] { run (); });
    else
        wake.notify_one ();
    return true;
}

void ThreadPool::run ()
{
    std::unique_lock<std::mutex> guard (lock);
    for (;;)
    {
        idle++;
        wake.wait (guard, [this] { return closed || !queue.empty (); });
        idle--;
        if (closed)
            return;
        AutoPtr<IThreadPoolWork> work = std::move (queue.front ());
        queue.pop_front ();
        guard.unlock ();
        work->work ();
        work.release ();    // outside the lock: its end may add work
        guard.lock ();
    }
}

void ThreadPool::shutdown ()
{
    std::vector<std::thread> ending;
    std::deque<AutoPtr<IThreadPoolWork>> dropped;
    {
        std::lock_guard<std::mutex> guard (lock);
        closed = true;
        ending.swap (threads);
        dropped.swap (queue);
    }
    wake.notify_all ();
    for (std::thread& thread : ending)
        if (thread.get_id () != std::this_thread::get_id ())
            thread.join ();
        else
            thread.detach ();   // shut down from its own work: it ends when that work returns
}

bool ThreadPool::isShutDown ()
{
    std::lock_guard<std::mutex> guard (lock);
    return closed;
}

void ThreadPool::reopen ()
{
    std::lock_guard<std::mutex> guard (lock);
    closed = false;
}

int32 ThreadPool::countThreads ()
{
    std::lock_guard<std::mutex> guard (lock);
    return int32 (threads.size ());
}

} // namespace Tyx
