/*
 * Tests IdleClient timers by turning the GUI loop with `runOnce` at times set on a fake clock that
 * starts at 1000. CountingClient joins Unknown's reference counting to IdleClient: it counts its
 * firings and can run an action from its hook. The cases cover due times, one-shots leaving the
 * loop, repeating timers counted from the firing, restarting, overflowing periods, stopping and
 * destruction, and a one-shot that restarts itself.
 */
#include "app/gui/IdleClient.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IGUI.h"
#include "tyx/base/Unknown.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Tyx;

namespace {

/// A job on the fake clock: counts its firings and runs an optional action in its hook.
class CountingClient : public Unknown, public IdleClient
{
public:
    // Answers ITimerTask for itself and leaves every other interface to Unknown.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ITimerTask> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    // retain and release are both forwarded to Unknown's count.
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // The count is raised before the action runs, so an action sees the current firing already
    // counted; the last test relies on this.
    void onIdleTimer () override
    {
        fired++;
        if (action)
            action ();
    }

    int32 fired = 0;
    std::function<void ()> action;
};

/// The GUI loop turns at the fake clock's times; no test sleeps.
class IdleClientTest : public ::testing::Test
{
protected:
    /// One turn of the loop at the time.
    void turnAt (int64 ticks)
    {
        // The clock is set before the turn, so the loop sees this time when it checks due times.
        clock.set (ticks);
        ASSERT_TRUE (GetGUI ()->runOnce ());
    }

    Testing::FakeClock clock {1000};
};

} // namespace

TEST_F (IdleClientTest, AOneShotFiresOnceOnTheFirstTurnAtItsTimeAndLeaves)
{
    CountingClient client;
    client.startTimer (500, false);
    EXPECT_TRUE (client.isRegistered ());
    // The due time is now plus the period: 1000 + 500.
    EXPECT_EQ (client.getDueTime (), 1500);
    turnAt (1000);
    turnAt (1499);
    EXPECT_EQ (client.fired, 0);
    turnAt (1500);
    EXPECT_EQ (client.fired, 1);
    // After firing, a one-shot is out of the loop, and the GUI holds no timer tasks.
    EXPECT_FALSE (client.isRegistered ());
    EXPECT_EQ (GetGUI ()->countTimerTasks (), 0);
    turnAt (2500);
    EXPECT_EQ (client.fired, 1);
}

TEST_F (IdleClientTest, PeriodZeroFiresOnEveryTurn)
{
    CountingClient repeating;
    repeating.startTimer (0, true);
    // A repeating period of 0 has due time 0, so every turn fires it even if the clock never
    // moves.
    EXPECT_EQ (repeating.getDueTime (), 0);
    CountingClient once;
    once.startTimer (0, false);
    for (int i = 0; i < 3; i++)
        turnAt (1000);                  // the clock does not even move
    EXPECT_EQ (repeating.fired, 3);
    EXPECT_EQ (once.fired, 1);
    EXPECT_FALSE (once.isRegistered ());
    repeating.stopTimer ();
}

TEST_F (IdleClientTest, ARepeatingTimerCountsFromWhenItFired)
{
    CountingClient client;
    client.startTimer (100, true);
    // Due at 1100 but turned at 1250, it fires once. The next due time is 1250 + 100 = 1350,
    // counted from the firing rather than from the schedule.
    turnAt (1250);                      // late: fires once, not three times
    EXPECT_EQ (client.fired, 1);
    EXPECT_EQ (client.getDueTime (), 1350);
    turnAt (1300);
    EXPECT_EQ (client.fired, 1);
    turnAt (1350);
    EXPECT_EQ (client.fired, 2);
    EXPECT_TRUE (client.isRegistered ());
}

TEST_F (IdleClientTest, StartingAgainOnlyChangesTheTimer)
{
    CountingClient client;
    client.startTimer (100, true);
    const int32 tasks = GetGUI ()->countTimerTasks ();
    clock.set (1040);
    // Restarting at 1040 reuses the same registration, so the task count is unchanged and the new
    // due time is 1040 + 300.
    client.startTimer (300, false);
    EXPECT_EQ (GetGUI ()->countTimerTasks (), tasks);
    EXPECT_EQ (client.getPeriod (), 300);
    EXPECT_FALSE (client.isRepeating ());
    EXPECT_EQ (client.getDueTime (), 1340);
    turnAt (1339);
    EXPECT_EQ (client.fired, 0);
    turnAt (1340);
    EXPECT_EQ (client.fired, 1);
}

TEST_F (IdleClientTest, APeriodBeyondTheClockNeverFires)
{
    for (const int64 period : {INT64_MAX, INT64_MAX - 500})
    {
        SCOPED_TRACE (period);
        CountingClient client;
        client.startTimer (period, true);
        // Now plus either period would pass INT64_MAX, so the due time is held at INT64_MAX, and
        // even a turn at INT64_MAX - 1 does not reach it.
        EXPECT_EQ (client.getDueTime (), INT64_MAX);
        turnAt (INT64_MAX - 1);
        EXPECT_EQ (client.fired, 0);
        client.stopTimer ();
    }
}

TEST_F (IdleClientTest, StoppingAndEnding)
{
    CountingClient idle;
    idle.stopTimer ();                  // not registered: nothing happens
    EXPECT_FALSE (idle.isRegistered ());
    EXPECT_EQ (GetGUI ()->countTimerTasks (), 0);
    {
        CountingClient running;
        running.startTimer (0, true);
        EXPECT_EQ (GetGUI ()->countTimerTasks (), 1);
    }
    // Destroying the client removed its task, so the turn below reaches no destroyed object.
    EXPECT_EQ (GetGUI ()->countTimerTasks (), 0);     // its end took it out of the loop
    turnAt (2000);
}

TEST_F (IdleClientTest, AOneShotMayStartItselfAgainFromItsHook)
{
    CountingClient client;
    // Restarts only on the first firing; fired is already 1 there because the hook counts before
    // calling the action.
    client.action = [&client] {
        if (client.fired == 1)
            client.startTimer (200, false);
    };
    client.startTimer (100, false);
    // The firing at 1100 restarts the timer for 200 from its hook, so it stays registered with due
    // time 1300 even though it is a one-shot.
    turnAt (1100);
    EXPECT_EQ (client.fired, 1);
    EXPECT_TRUE (client.isRegistered ());
    turnAt (1299);
    turnAt (1300);
    EXPECT_EQ (client.fired, 2);
    // The second firing does not restart, so the one-shot leaves the loop.
    EXPECT_FALSE (client.isRegistered ());
}
