/*
 * Checks three diagnostic helpers. LineListBuilder joins lines into a String up to a limit and
 * then adds one ellipsis. Debug::appendText appends into a fixed text buffer without going past
 * index 255, and the profile clock never goes back. ErrorContextScope objects nest: events
 * reported inside the inner scope are collected in its context, and the outer context shows them
 * only when its queries are asked to include them.
 */
#include "core/diagnostics/DebugOutput.h"
#include "core/diagnostics/ErrorReporting.h"
#include "core/diagnostics/LineListBuilder.h"

#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Tyx {
namespace {

TEST (LineListBuilder, KeepsTwentyLinesThenOneEllipsis)
{
    String text;
    LineListBuilder builder (text);
    std::string expected;
    for (int i = 1; i <= 25; i++)
    {
        builder.append (String (std::to_string (i).c_str ()));
        // isFull turns true at the 20th line, and later appends keep counting but add no text.
        EXPECT_EQ (builder.isFull (), i >= 20) << i;
        if (i <= 20)
            expected += (i > 1 ? "\n" : "") + std::to_string (i);
    }
    // The ellipsis is added once, after its own separator, however many lines beyond the limit
    // were appended.
    expected += "\n...";
    EXPECT_TRUE (text == expected.c_str ());
    EXPECT_EQ (builder.getCount (), 25);
}

TEST (LineListBuilder, OwnLimitSeparatorAndEllipsis)
{
    String text;
    LineListBuilder builder (text);
    builder.setLimit (2);
    builder.setSeparator (String (", "));
    builder.setEllipsis (String ("and more"));
    for (const char* line : {"a", "b", "c", "d"})
        builder.append (String (line));
    // With a limit of 2, the separator also comes before the ellipsis, so the text reads "a, b,
    // and more".
    EXPECT_TRUE (text == "a, b, and more");
}

TEST (DebugText, AppendsWithinTheBuffer)
{
    struct Case
    {
        int prefill;
        const char* text;
        int count;
        int expectedLength;
    };
    // The text never grows past length 255. For example, prefill 250 plus "abcdefghij" stops at
    // 255. A count of -1 takes the whole text, other negative counts add nothing, and a count past
    // the text's end stops at its end.
    const Case cases[] = {
        {250, "abcdefghij", -1, 255},   // at most 5 more
        {0, "abc", -1, 3},
        {0, "abcdef", 2, 2},
        {0, "abc", 10, 3},              // never past the text's end
        {10, "abc", 0, 10},
        {10, "abc", -5, 10},            // only -1 means the whole text
        {10, nullptr, -1, 10},
        {255, "x", 1, 255},
    };
    for (const Case& c : cases)
    {
        char buffer[Debug::kTextBufferSize];
        // Filling the buffer with 'z' first shows whether index 255 was written.
        std::memset (buffer, 'z', sizeof (buffer));
        std::memset (buffer, '.', c.prefill);
        // With a prefill of 255, the terminator already sits at the last index checked.
        buffer[c.prefill < 255 ? c.prefill : 255] = 0;
        Debug::appendText (buffer, c.text, c.count);
        EXPECT_EQ (static_cast<int> (std::strlen (buffer)), c.expectedLength) << c.prefill << " " << c.count;
        // Index 255 becomes 0 only when the length changed, or when it already held the prefill's
        // terminator.
        const bool changed = c.expectedLength != c.prefill || c.prefill == 255;
        EXPECT_EQ (buffer[255], changed ? 0 : 'z') << c.prefill << " " << c.count;
    }
}

TEST (DebugText, ProfileTimeMovesForward)
{
    const double first = Debug::getProfileTime ();
    EXPECT_GE (Debug::getProfileTime (), first);
}

TEST (ErrorReporting, ScopeCollectsReportedErrorsAndTheirSeverities)
{
    ErrorContextScope outer;
    ASSERT_TRUE (outer.getContext ());
    EXPECT_FALSE (hasErrors (outer.getContext (), true));
    // A scope with no events reports severity 0.
    EXPECT_EQ (getFirstSeverity (outer.getContext (), true), 0);
    {
        ErrorContextScope inner;
        ErrorEvent warning;
        warning.severity = kSeverityWarning;
        warning.message = String ("careful");
        reportErrorEvent (warning);
        // reportError records severity error with the given code, as the second event (index 1)
        // after the warning.
        reportError (String ("broken"), 42);
        IErrorContext* context = inner.getContext ();
        ASSERT_TRUE (context);
        ASSERT_EQ (context->countEvents (), 2);
        const ErrorEvent* reported = context->getEvent (1);
        EXPECT_EQ (reported->severity, kSeverityError);
        EXPECT_TRUE (reported->message == "broken");
        EXPECT_EQ (reported->code, 42);
        EXPECT_EQ (reported->year, 1900);
        EXPECT_EQ (reported->day, 1);
        // The first severity is that of the warning, which was reported first.
        EXPECT_EQ (getFirstSeverity (context, false), kSeverityWarning);
    }
    // The outer scope has no events of its own. Only with the second argument true does it see
    // those reported in the inner scope.
    EXPECT_FALSE (hasErrors (outer.getContext (), false));
    EXPECT_TRUE (hasErrors (outer.getContext (), true));
    EXPECT_EQ (getFirstSeverity (outer.getContext (), false), 0);
    EXPECT_EQ (getFirstSeverity (outer.getContext (), true), 1);
    // A null context has no errors.
    EXPECT_FALSE (hasErrors (nullptr, true));
}

} // namespace
} // namespace Tyx
