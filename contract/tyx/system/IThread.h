#pragma once

#include "tyx/base/Unknown.h"

namespace Tyx::Threading {

/// The work of a native thread: runs on the new thread with the argument given at creation; its result is
/// the thread's result.
using ThreadEntry = int32 (*) (void* argument);

/// Thread priorities, lowest to highest. They are requests: the system may refuse them (raising a priority
/// or real-time scheduling usually needs privileges), and a refusal changes nothing else.
enum NativeThreadPriority : int32
{
    kThreadPriorityLowest = 0,
    kThreadPriorityBelowNormal = 1,
    kThreadPriorityNormal = 2,
    kThreadPriorityAboveNormal = 3,
    kThreadPriorityHigh = 4,
    kThreadPriorityTimeCritical = 5
};

/// A named native thread made by CreateNativeThread. Threads end cooperatively: nothing kills one. The
/// object may be released while its thread still runs; what the thread uses stays alive until it ends.
class IThread : public IUnknown
{
public:
    virtual const char* getName () = 0;                     ///< the name given at creation
    virtual int32 getPriority () = 0;                       ///< the priority last asked for
    virtual tresult setPriority (int32 priority) = 0;      ///< best effort; kResultFalse when the system refused
    virtual tresult setAffinity (int32 cpu) = 0;           ///< one processor by index, -1 any; best effort
    virtual tresult start () = 0;                           ///< once; kResultFailed when no thread could be made
    virtual tresult terminate () = 0;                       ///< never kills: kNotImplemented
    virtual bool join (uint32 milliseconds) = 0;            ///< true when the thread has ended (or never started)
    virtual void requestStop () = 0;                        ///< sets the stop request that the work polls
    virtual bool shouldStop () = 0;                         ///< the stop request
    virtual bool isRunning () = 0;                          ///< started and its work has not returned yet
    virtual int32 getResult () = 0;                         ///< the work's result once it has ended, else 0

    static constexpr UIDBytes iid = uidFromText ("{3b2e6f0a-9c41-4d7b-8a25-61f0d3c8e9b4}");
};

} // namespace Tyx::Threading
