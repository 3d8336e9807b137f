#pragma once

#include "tyx/gui/IGUI.h"
#include "tyx/base/Unknown.h"
#include "tyx/core/objects/IObject.h"
#include "loop/CalloutList.h"

#include <atomic>
#include <vector>

namespace Tyx::Gui {

class WindowManager;

/// The GUI framework's event loop: timer tasks, then the system module's queue, on every turn; sleeps on the
/// queue between turns until the earliest task is due or something is posted.
class EventLoop : public Unknown, public IGUI, public IObserver
{
public:
    explicit EventLoop (WindowManager& windows);

    /// The module ends: tasks are forgotten and queued wake-ups dropped.
    void end ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IGUI
    void quitLoop (int32 exitCode) override;
    bool isQuitting () override;
    void addTimerTask (ITimerTask* task) override;
    void removeTimerTask (ITimerTask* task) override;
    void updateScreen () override;
    bool isRestoring () override { return restoring; }
    void setRestoring (bool state) override { restoring = state; }
    bool startup (void* module) override;
    void shutdown () override;
    int32 runEventLoop () override;
    bool runOnce () override;
    bool runFor (uint32 milliseconds, int32& exitCode) override;
    int32 countTimerTasks () override;

    // IObserver: the wake-up that quitLoop posts; there is nothing to do but to have woken.
    void notify (ISubject* subject, IMessage& message) override;

private:
    WindowManager& windows;
    CalloutList<ITimerTask> tasks;
    std::atomic<bool> quitRequested {false};
    std::atomic<bool> sleeping {false};
    std::atomic<int32> quitCode {0};
    bool restoring = false;
    void* module = nullptr;

    void turn ();
    void sleep (int64 deadline);
    uint32 timeUntilDue (int64 now);
    int32 takeQuitCode ();
};

} // namespace Tyx::Gui
