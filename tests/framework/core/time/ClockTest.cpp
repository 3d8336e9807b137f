// TYX_THREADED_TEST: another thread reads the clock a test installed.
#include "core/time/Clock.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Tyx;

// A FakeClock serves Clock::get from its construction to its destruction, after which the clock
// installed before it is back; nesting two fakes checks that installs stack.
TEST (Clock, AnInstalledClockServesUntilItsInstallerGoesAndThenTheOneBeforeIsBack)
{
    ASSERT_EQ (&Clock::get (), &Clock::system ());
    {
        Testing::FakeClock outer {1000};
        EXPECT_EQ (&Clock::get (), &outer);
        {
            Testing::FakeClock inner {5};
            EXPECT_EQ (Clock::get ().now (), 5);
            // Clock::system stays the real clock while a fake is installed.
            EXPECT_NE (&Clock::system (), &inner);
        }
        EXPECT_EQ (&Clock::get (), &outer);
        EXPECT_EQ (Clock::get ().now (), 1000);
    }
    EXPECT_EQ (&Clock::get (), &Clock::system ());
}

TEST (Clock, AFakeSleepReturnsAtOnceAndMovesItsTimeOn)
{
    Testing::FakeClock clock {100};
    const auto started = std::chrono::steady_clock::now ();
    // Zero and negative waits are mixed in to show that they neither move the fake time on nor
    // count as sleeps: 100 + 60000 + 250 = 60350.
    for (const int64 milliseconds : {int64 (0), int64 (-5), int64 (60000), int64 (250)})
        Clock::get ().sleepFor (milliseconds);
    // The 30-second bound proves that the 60-second fake sleep did not really wait.
    EXPECT_LT (std::chrono::steady_clock::now () - started, std::chrono::seconds (30));
    EXPECT_EQ (clock.now (), 100 + 60000 + 250);
    EXPECT_EQ (clock.countSleeps (), 2); // the empty ones are no sleeps
}

TEST (Clock, TheSystemClockRunsForwardAndSleepsAtLeastTheTimeAsked)
{
    Clock& clock = Clock::system ();
    const int64 before = clock.now ();
    const auto started = std::chrono::steady_clock::now ();
    clock.sleepFor (20);
    EXPECT_GE (std::chrono::steady_clock::now () - started, std::chrono::milliseconds (20));
    EXPECT_GE (clock.now () - before, 19); // the count is whole milliseconds, cut down
    const auto quick = std::chrono::steady_clock::now ();
    clock.sleepFor (-1);
    EXPECT_LT (std::chrono::steady_clock::now () - quick, std::chrono::seconds (1));
}

TEST (Clock, AnotherThreadReadsTheInstalledClock)
{
    Testing::FakeClock clock {42};
    int64 seen = 0;
    // seen is captured by reference; joining before the checks makes the thread's write visible to
    // them.
    std::thread reader ([&seen] {
        seen = Clock::get ().now ();
        Clock::get ().sleepFor (8);
    });
    reader.join ();
    EXPECT_EQ (seen, 42);
    // 42 plus the fake 8-millisecond sleep gives 50.
    EXPECT_EQ (clock.now (), 50);
    EXPECT_EQ (clock.countSleeps (), 1);
}
