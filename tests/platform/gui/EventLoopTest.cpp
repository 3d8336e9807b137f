/*
 * Tests the GUI event loop. quitLoop ends runEventLoop with its code, runOnce runs one turn, and
 * runFor runs with a limit and reports whether the loop ended. Timer tasks run in each turn, and
 * messages posted through the signal handler, including from another thread, are delivered on the
 * GUI thread after the turn's tasks. Adding or removing tasks inside a turn takes effect as the
 * tests trace, so a removed task is skipped in the same turn and an added one waits for the next.
 */
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/TestTimerTask.h"
#include "platform/system/SignalTestObjects.h"
#include "tyx/gui/IGUI.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

#include <string>
#include <thread>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

class EventLoop : public GuiTest
{
protected:
    IGUI& gui = *GetGUI ();
};

} // namespace

TEST_F (EventLoop, QuitLoopEndsTheRunWithItsCode)
{
    // Two different codes show that the returned value comes from quitLoop and is not a default.
    for (int32 code : {0, 7})
    {
        SCOPED_TRACE (code);
        TestTimerTask task;
        bool quittingInside = false;
        // Quits on the third turn and records whether the quit shows as pending while that turn is
        // still running.
        task.action = [&] {
            if (task.calls == 3)
            {
                gui.quitLoop (code);
                quittingInside = gui.isQuitting ();
            }
        };
        gui.addTimerTask (&task);
        EXPECT_EQ (gui.runEventLoop (), code);
        gui.removeTimerTask (&task);
        EXPECT_EQ (task.calls, 3);          // the turn that asked was the last
        EXPECT_TRUE (quittingInside);
        EXPECT_FALSE (gui.isQuitting ());   // the request was taken by the run it ended
    }
}

TEST_F (EventLoop, QuitAskedBeforeTheRunEndsItBeforeAnyTurn)
{
    TestTimerTask task;
    gui.addTimerTask (&task);
    gui.quitLoop (4);
    // With a quit already pending, runOnce runs no turn and returns false. The request is still
    // there afterwards, so runEventLoop ends at once with code 4.
    EXPECT_FALSE (gui.runOnce ());
    EXPECT_EQ (gui.runEventLoop (), 4);
    EXPECT_EQ (task.calls, 0);
    gui.removeTimerTask (&task);
}

TEST_F (EventLoop, MessagesPostedFromAWorkerArriveInOrder)
{
    // Messages are numbered 0 to 199, and the observer quits when it sees 199.
    constexpr int kCount = 200;
    Journal journal;
    auto observer = makeAuto<TestObserver> ("main", journal);
    const std::thread::id guiThread = std::this_thread::get_id ();
    bool allOnGuiThread = true;
    observer->onNotify = [&] (ISubject*, IMessage& message) {
        allOnGuiThread = allOnGuiThread && std::this_thread::get_id () == guiThread;
        if (message.getArg (0).getInt () == kCount - 1)
            gui.quitLoop (0);
    };

    std::thread worker ([&] {
        for (int i = 0; i < kCount; i++)
            GetSignalHandler ()->postMessage (observer, new TestMessage ("step", i), 0);
    });
    int32 code = -1;
    // `ended` tells whether the loop ended within the 20000 limit, and `code` receives the quit
    // code.
    const bool ended = gui.runFor (20000, code);
    worker.join ();

    ASSERT_TRUE (ended) << "the loop never saw the last message";
    EXPECT_EQ (code, 0);
    EXPECT_TRUE (allOnGuiThread);
    const auto received = journal.get ();
    ASSERT_EQ (received.size (), static_cast<size_t> (kCount));
    for (int i = 0; i < kCount; i++)
        EXPECT_EQ (received[static_cast<size_t> (i)].value, i);
}

TEST_F (EventLoop, QuitFromAnotherThreadWakesASleepingLoop)
{
    // No task and nothing queued: the loop sleeps without a period until the worker's request wakes it (or,
    // when the worker is first, never starts a turn).
    std::thread worker ([this] { gui.quitLoop (3); });
    const int32 code = gui.runEventLoop ();
    worker.join ();
    EXPECT_EQ (code, 3);
}

TEST_F (EventLoop, WakesForTheEarliestDueTask)
{
    TestTimerTask idle;
    idle.dueTime = GetSystemTicks () + 600000;     // far away: it must not keep the loop asleep
    TestTimerTask soon;
    // The task may be called before it is due, so its action quits only once the due time is
    // reached.
    soon.dueTime = GetSystemTicks () + 20;
    soon.action = [&] {
        if (GetSystemTicks () >= soon.dueTime)
            gui.quitLoop (9);
    };
    gui.addTimerTask (&idle);
    gui.addTimerTask (&soon);
    int32 code = 0;
    EXPECT_TRUE (gui.runFor (20000, code));
    EXPECT_EQ (code, 9);
    gui.removeTimerTask (&idle);
    gui.removeTimerTask (&soon);
}

TEST_F (EventLoop, TasksAddedOrRemovedDuringATurn)
{
    std::string trace;
    TestTimerTask a, b, c, d;
    a.action = [&] {
        trace += 'a';
        gui.removeTimerTask (&b);       // later in this turn: not called any more
        gui.removeTimerTask (&a);       // itself
    };
    b.action = [&] { trace += 'b'; };
    c.action = [&] {
        trace += 'c';
        gui.addTimerTask (&d);          // from the next turn on
        gui.addTimerTask (&c);          // already there: still called once a turn
    };
    d.action = [&] { trace += 'd'; };
    // Turn one: a runs and removes b and itself, and c adds d and itself again, giving "ac". Turn
    // two runs c and d, so two tasks remain.
    for (auto* task : {&a, &b, &c})
        gui.addTimerTask (task);

    ASSERT_TRUE (gui.runOnce ());
    trace += '|';
    ASSERT_TRUE (gui.runOnce ());
    EXPECT_EQ (trace, "ac|cd");
    EXPECT_EQ (gui.countTimerTasks (), 2);
    gui.removeTimerTask (&c);
    gui.removeTimerTask (&d);
    EXPECT_EQ (gui.countTimerTasks (), 0);
}

TEST_F (EventLoop, ATaskRemovedAndAddedAgainInOneTurnRunsFromTheNext)
{
    std::string trace;
    TestTimerTask a;
    a.action = [&] {
        trace += 'a';
        // Removing and re-adding within one turn leaves a single entry, and it runs again in the
        // next turn.
        gui.removeTimerTask (&a);
        gui.addTimerTask (&a);
    };
    gui.addTimerTask (&a);
    ASSERT_TRUE (gui.runOnce ());
    ASSERT_TRUE (gui.runOnce ());
    EXPECT_EQ (trace, "aa");
    EXPECT_EQ (gui.countTimerTasks (), 1);
    gui.removeTimerTask (&a);
}

TEST_F (EventLoop, ATurnDeliversDeferredMessagesAfterTheTasks)
{
    Journal journal;
    auto observer = makeAuto<TestObserver> ("main", journal);
    TestTimerTask task;
    std::string order;
    // The journal is still empty when the task runs, which shows that the posted message is
    // delivered later in the same turn.
    task.action = [&] { order += journal.get ().empty () ? "task " : "late-task "; };
    observer->onNotify = [&] (ISubject*, IMessage&) { order += "message "; };
    gui.addTimerTask (&task);
    GetSignalHandler ()->postMessage (observer, new TestMessage ("hello"), 0);
    ASSERT_TRUE (gui.runOnce ());
    gui.removeTimerTask (&task);
    EXPECT_EQ (order, "task message ");
}
