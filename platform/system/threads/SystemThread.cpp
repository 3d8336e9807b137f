#include "threads/SystemThread.h"

#include <cerrno>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace Tyx::Threading {

namespace {

/// The niceness that stands for a priority when the thread runs under the normal scheduler.
int niceValueOf (int32 priority)
{
    static constexpr int values[] = {10, 5, 0, -5, -10, -15};
    return values[priority];
}

/// Flush-to-zero, underflow masked and denormals-are-zero: the mode every thread of the program computes in.
void setFloatingPointMode ()
{
#if defined(__SSE__)
    constexpr unsigned int bits = 0x8840;
    unsigned int mode = _mm_getcsr ();
    if ((mode & bits) != bits)
        _mm_setcsr (mode | bits);
#endif
}

} // namespace

SystemThread::SystemThread (ThreadEntry entry, const char* name, void* argument)
: entry (entry),
  argument (argument)
{
    copyName (this->name, kMaxNameSize, name);
}

SystemThread::~SystemThread ()
{
    // The last reference goes either on the thread itself (its owner let go first) or on another thread
    // after the work has returned; only the latter may wait for the handle.
    if (state != kNotStarted && !joined)
    {
        if (pthread_equal (handle, pthread_self ()))
            pthread_detach (handle);
        else
            pthread_join (handle, nullptr);
    }
}

tresult SystemThread::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IThread> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

int32 SystemThread::getPriority ()
{
    std::lock_guard<std::mutex> guard (lock);
    return priority;
}

tresult SystemThread::setPriority (int32 newPriority)
{
    if (newPriority < kThreadPriorityLowest)
        return kInvalidArgument;
    if (newPriority > kThreadPriorityTimeCritical)
        newPriority = kThreadPriorityTimeCritical;
    std::lock_guard<std::mutex> guard (lock);
    priority = newPriority;
    if (state != kRunning || threadID == 0)
        return kResultOk;       // applied by the thread itself when it begins
    return applyPriority () ? kResultOk : kResultFalse;
}

tresult SystemThread::setAffinity (int32 newCpu)
{
    if (newCpu < -1 || newCpu >= CPU_SETSIZE)
        return kInvalidArgument;
    std::lock_guard<std::mutex> guard (lock);
    cpu = newCpu;
    if (state != kRunning)
        return kResultOk;
    return applyAffinity () ? kResultOk : kResultFalse;
}

bool SystemThread::applyPriority ()
{
    // Real-time scheduling for the top priorities when the system grants it; otherwise (and for the
    // others) the normal scheduler with a per-thread nice value.
    if (priority >= kThreadPriorityHigh)
    {
        sched_param parameters {};
        int lowest = sched_get_priority_min (SCHED_RR);
        parameters.sched_priority = lowest + (priority - kThreadPriorityHigh);
        if (pthread_setschedparam (handle, SCHED_RR, &parameters) == 0)
            return true;
    }
    else
    {
        int policy = SCHED_OTHER;
        sched_param parameters {};
        if (pthread_getschedparam (handle, &policy, &parameters) == 0 && policy != SCHED_OTHER)
        {
            parameters.sched_priority = 0;
            pthread_setschedparam (handle, SCHED_OTHER, &parameters);
        }
    }
    return setpriority (PRIO_PROCESS, static_cast<id_t> (threadID), niceValueOf (priority)) == 0;
}

bool SystemThread::applyAffinity ()
{
    cpu_set_t set;
    CPU_ZERO (&set);
    if (cpu < 0)
    {
        long count = sysconf (_SC_NPROCESSORS_CONF);
        for (long i = 0; i < count && i < CPU_SETSIZE; i++)
            CPU_SET (static_cast<int> (i), &set);
    }
    else
        CPU_SET (cpu, &set);
    return pthread_setaffinity_np (handle, sizeof (set), &set) == 0;
}

tresult SystemThread::start ()
{
    std::lock_guard<std::mutex> guard (lock);
    if (state != kNotStarted)
        return kResultFalse;
    if (!entry)
        return kResultFailed;

    retain ();      // the thread's own reference, given back when its work has returned
    state = kRunning;
    if (pthread_create (&handle, nullptr, threadMain, this) != 0)
    {
        state = kNotStarted;
        Unknown::release ();    // the owner still holds its reference, so this never destroys
        return kResultFailed;
    }

    // pthread_setname_np allows 15 bytes; the full name stays in the object.
    char shortName[16];
    copyName (shortName, sizeof (shortName), name);
    pthread_setname_np (handle, shortName);
    if (cpu >= 0)
        applyAffinity ();
    return kResultOk;
}

tresult SystemThread::terminate ()
{
    return kNotImplemented;
}

bool SystemThread::join (uint32 milliseconds)
{
    std::unique_lock<std::mutex> guard (lock);
    if (state == kNotStarted)
        return true;
    if (pthread_equal (handle, pthread_self ()))
        return false;       // a thread cannot wait for its own end

    auto hasEnded = [this] { return state == kEnded; };
    if (milliseconds == 0xffffffffu)
        ended.wait (guard, hasEnded);
    else if (!ended.wait_for (guard, std::chrono::milliseconds (milliseconds), hasEnded))
        return false;

    if (!joined)
    {
        joined = true;
        guard.unlock ();
        pthread_join (handle, nullptr);     // the work has returned; only the thread's last steps remain
    }
    return true;
}

bool SystemThread::isRunning ()
{
    std::lock_guard<std::mutex> guard (lock);
    return state == kRunning;
}

int32 SystemThread::getResult ()
{
    std::lock_guard<std::mutex> guard (lock);
    return state == kEnded ? result : 0;
}

void* SystemThread::threadMain (void* record)
{
    auto* self = static_cast<SystemThread*> (record);
    setFloatingPointMode ();
    {
        std::lock_guard<std::mutex> guard (self->lock);
        self->threadID = gettid ();
        if (self->priority != kThreadPriorityNormal)
            self->applyPriority ();
    }

    int32 result = self->entry (self->argument);

    {
        std::lock_guard<std::mutex> guard (self->lock);
        self->result = result;
        self->state = kEnded;
        self->ended.notify_all ();
    }
    self->release ();       // may be the last reference: nothing of the object is touched after this
    return nullptr;
}

} // namespace Tyx::Threading
