/*
 * Tests that the scripting manager counts each cleanup, and that DebugExitProcess ends the process
 * at once with the given code, checked in a gtest death test.
 */
#include "tyx/strings/String.h"
#include "tyx/system/IScriptingManager.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace Tyx {
namespace {

TEST (ScriptingManager, CountsTheQuitsCleanUp)
{
    IScriptingManager* scripting = GetScriptingManager ();
    ASSERT_NE (scripting, nullptr);
    // The count is compared with the value read first, so cleanups made earlier do not matter.
    const int32 before = scripting->countCleanups ();
    scripting->cleanup (String (), 1);
    EXPECT_EQ (scripting->countCleanups (), before + 1);
}

void markExitHandler ()
{
    // If this text appeared, the death test's stderr match would fail.
    std::fputs ("exit handler ran\n", stderr);
}

TEST (DebugExitProcess, EndsAtOnceWithTheCodeAndWhatWasPrinted)
{
    // The threadsafe style runs the death test in a freshly started child process.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // The anchored pattern requires stderr to hold exactly the text printed before the exit, which
    // was flushed. Neither the atexit handler's text nor the text after the call may appear, so no
    // exit handler runs.
    EXPECT_EXIT (
        {
            std::atexit (&markExitHandler);
            std::fputs ("printed before", stderr);     // no line end: only a flush gets it out
            DebugExitProcess (7);
            std::fputs ("after the exit", stderr);
        },
        ::testing::ExitedWithCode (7), "^printed before$");
}

} // namespace
} // namespace Tyx
