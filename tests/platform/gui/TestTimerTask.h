#pragma once

// A timer task for the event loop's tests: counts its calls, wants a due time a test sets, and runs an
// optional action on each call.

#include "tyx/app/gui/ITimerTask.h"
#include "tyx/base/Unknown.h"

#include <functional>

namespace Tyx::Testing {

class TestTimerTask : public Unknown, public ITimerTask
{
public:
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ITimerTask> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    void onTimer () override
    {
        calls++;
        if (action)
            action ();
    }
    int64 getDueTime () override { return dueTime; }

    int32 calls = 0;
    int64 dueTime = 0;
    std::function<void ()> action;
};

} // namespace Tyx::Testing
