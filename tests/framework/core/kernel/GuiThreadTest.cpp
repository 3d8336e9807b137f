/*
 * Checks that isGuiThread is true only on the thread that started the program. When GUI thread
 * checks are compiled in, it also checks that TYX_ASSERT_GUI_THREAD on any other thread ends the
 * process with a message naming the caller.
 */
#include "core/kernel/GuiThread.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

bool isGuiThreadElsewhere ()
{
    // Starting at true means the test passes only if the other thread really reports false.
    bool answer = true;
    std::thread other ([&answer] { answer = Tyx::isGuiThread (); });
    other.join ();
    return answer;
}

} // namespace

TEST (GuiThread, IsTheThreadThatStartedTheProgram)
{
    EXPECT_TRUE (Tyx::isGuiThread ());
    EXPECT_FALSE (isGuiThreadElsewhere ());
    TYX_ASSERT_GUI_THREAD ();     // on the GUI thread the check lets the call through in every build
}

#if TYX_GUI_THREAD_CHECKS
TEST (GuiThread, AnEntryPointCalledFromAnotherThreadStopsTheProcessNamingIt)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // The death test runs the thread in a child process. The expected message names the lambda's
    // operator(), with its parentheses escaped for the regular expression.
    EXPECT_DEATH (
        {
            std::thread other ([] { TYX_ASSERT_GUI_THREAD (); });
            other.join ();
        },
        "operator\\(\\) is for the GUI thread only");
}
#endif
