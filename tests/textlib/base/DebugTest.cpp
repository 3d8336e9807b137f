/*
 * Checks the debug output helpers by capturing what they write to stderr through gtest's capture
 * calls. It covers warnings, assert failures, the length limit on formatted output, nested scope
 * traces, bounds on the shared indent, and letter tags for numbers.
 */
#include "tyx/base/Debug.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tyx;

TEST (Debug, WarningPrintsItsTextWithLineEnds)
{
    testing::internal::CaptureStderr ();
    debugWarning ("x\n\n");
    // The prefix is added before the text, and the text's own line ends are kept as given.
    EXPECT_EQ (testing::internal::GetCapturedStderr (), "### Warning: x\n\n");
}

TEST (Debug, AssertFailurePrintsExpressionFileAndLine)
{
    testing::internal::CaptureStderr ();
    debugAssertFailed ("a == b", "File.cpp", 12);
    EXPECT_EQ (testing::internal::GetCapturedStderr (), "\n ### ASSERT FAILED: a == b\nFile.cpp(12)\n");
}

TEST (Debug, FormattedOutputIsCutAt4095Characters)
{
    std::string longText (5000, 'x');
    testing::internal::CaptureStderr ();
    debugPrintf ("%s", longText.c_str ());
    // Of 5000 characters only 4095 come out.
    EXPECT_EQ (testing::internal::GetCapturedStderr ().size (), 4095u);
}

TEST (Debug, ScopeTracesIndentWhatHappensInside)
{
    testing::internal::CaptureStderr ();
    {
        Debug::ScopeTrace outer ("outer");
        Debug::ScopeTrace inner ("inner");
    }
    // The inner trace is indented two spaces by the outer one, and inner ends first because locals
    // are destroyed in reverse order.
    EXPECT_EQ (testing::internal::GetCapturedStderr (),
               "Begin outer\n  Begin inner\n  End   inner\nEnd   outer\n");
    // Both scopes have ended, so the indent is back to empty.
    EXPECT_STREQ (Debug::getIndent (), "");
}

TEST (Debug, IndentationStaysWithinItsBuffer)
{
    {
        // The Indent object takes its indent back when it leaves scope, as the check after the
        // block shows.
        Debug::Indent some (100);
        EXPECT_EQ (std::string (Debug::getIndent ()).size (), 100u);
        Debug::unindent (400);                          // more than there is: nothing is cut
        EXPECT_EQ (std::string (Debug::getIndent ()).size (), 100u);
    }
    EXPECT_STREQ (Debug::getIndent (), "");

    Debug::indent (300);                                // at most 255 characters fit
    // Asking for 300 gives the 255 that fit.
    EXPECT_EQ (std::string (Debug::getIndent ()).size (), 255u);
    Debug::unindent (255);
    EXPECT_STREQ (Debug::getIndent (), "");
}

TEST (Debug, LetterTagsNameNumbers)
{
    struct Case { int64 number; const char* tag; };
    const Case cases[] = {
        {1, "B"},           // 'A' + 1
        {15, "P"},          // still one step: 15 is not above 15
        {16, "Qb"},         // 16 mod 25 = 16 -> 'Q'; 16 / 16 = 1 -> 'b'
        {26, "Bb"},         // 26 mod 25 = 1 -> 'B'; 26 / 16 = 1 -> 'b'
        {0, "0"},
        {-1, "ffffffff"},
    };
    for (const auto& c : cases)
    {
        // Ample room for the longest tag in the table.
        char buffer[32];
        Debug::makeLetterTag (buffer, sizeof (buffer), c.number);
        EXPECT_STREQ (buffer, c.tag) << c.number;
    }
}
