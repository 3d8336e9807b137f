/*
 * Checks the global error handler. While a context is open on a thread, reported events go into
 * it, and contexts opened inside it hang under it as children. Events reported with no open
 * context are logged to standard error and kept in a pending list of bounded size. The fixture
 * clears the pending list before each test. Afterwards it ends every context still open on the
 * test thread, so the shared handler starts clean. Contexts are read through retained references
 * because the handler lets go of a context when it ends.
 */
#include "tyx/system/IErrorHandler.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace Tyx;

namespace {

constexpr int32 kMaxPending = 100;     // the handler keeps the newest hundred

// Builds an event with only severity, message and code set; severity defaults to error and code to
// 0.
ErrorEvent eventOf (const char* text, int32 severity = kSeverityError, int32 code = 0)
{
    ErrorEvent event;
    event.severity = severity;
    event.message = String (text);
    event.code = code;
    return event;
}

// Null becomes "(none)" so a missing event reads plainly in a failure message. The zeroed 256-byte
// buffer bounds the text to 255 characters.
std::string textOf (const ErrorEvent* event)
{
    if (!event)
        return "(none)";
    char buffer[256] = {};
    event->message.toASCII (buffer, sizeof (buffer));
    return buffer;
}

class ErrorHandlerTest : public ::testing::Test
{
protected:
    IErrorHandler& handler = *GetErrorHandler ();

    void SetUp () override { handler.clearPending (); }
    void TearDown () override
    {
        // endContext answers kResultOk while a context is open, so the loop closes nested contexts
        // innermost first until none is left.
        while (handler.endContext () == kResultOk)
        {
        }
        handler.clearPending ();
    }
};

TEST_F (ErrorHandlerTest, ContextCollectsWhatIsReportedWhileOpen)
{
    EXPECT_EQ (handler.getContext (), nullptr);
    ASSERT_EQ (handler.beginContext (), kResultOk);
    IErrorContext* context = handler.getContext ();
    ASSERT_NE (context, nullptr);
    context->retain ();         // kept past its end, as a caller that reads it afterwards does

    handler.report (eventOf ("disk full", kSeverityError, 28));
    handler.report (eventOf ("slow disk", kSeverityWarning));
    EXPECT_EQ (handler.endContext (), kResultOk);
    EXPECT_EQ (handler.getContext (), nullptr);
    // Reported after the end, this event goes to the pending list, so the ended context keeps two
    // events.
    handler.report (eventOf ("after"));

    ASSERT_EQ (context->countEvents (), 2);
    EXPECT_EQ (textOf (context->getEvent (0)), "disk full");
    EXPECT_EQ (context->getEvent (0)->severity, kSeverityError);
    EXPECT_EQ (context->getEvent (0)->code, 28);
    EXPECT_EQ (textOf (context->getEvent (1)), "slow disk");
    // Indexes past the end and below zero both answer null.
    EXPECT_EQ (context->getEvent (2), nullptr);
    EXPECT_EQ (context->getEvent (-1), nullptr);
    context->release ();
}

TEST_F (ErrorHandlerTest, NestedContextsFormATree)
{
    handler.beginContext ();
    AutoPtr<IErrorContext> outer;
    // share adds a reference, keeping outer alive after endContext drops the handler's.
    outer.share (handler.getContext ());
    handler.report (eventOf ("outer 1"));
    handler.beginContext ();
    IErrorContext* inner = handler.getContext ();
    handler.report (eventOf ("inner 1"));
    handler.endContext ();
    // Ending the inner context makes its parent current again.
    EXPECT_EQ (handler.getContext (), outer.get ());
    handler.report (eventOf ("outer 2"));
    handler.endContext ();

    ASSERT_EQ (outer->countEvents (), 2);
    EXPECT_EQ (textOf (outer->getEvent (1)), "outer 2");
    ASSERT_EQ (outer->countChildren (), 1);
    EXPECT_EQ (outer->getChild (0), inner);         // the parent keeps its children alive
    ASSERT_EQ (inner->countEvents (), 1);
    EXPECT_EQ (textOf (inner->getEvent (0)), "inner 1");
    EXPECT_EQ (outer->getChild (1), nullptr);
}

TEST_F (ErrorHandlerTest, EventsOutsideAContextArePendingAndBounded)
{
    ::testing::internal::CaptureStderr ();
    // Five events over the bound go in, numbered 0 to 104, so the oldest five (0 to 4) must be
    // dropped.
    for (int i = 0; i < kMaxPending + 5; i++)
        handler.report (eventOf (("event " + std::to_string (i)).c_str (), kSeverityError, 5));
    const std::string log = ::testing::internal::GetCapturedStderr ();
    // Each event reported outside a context is also logged, with its code as eight hex digits.
    EXPECT_NE (log.find ("[error] Error 0x00000005: event 0"), std::string::npos) << log.substr (0, 200);

    ASSERT_EQ (handler.countPending (), kMaxPending);
    ErrorEvent event;
    ASSERT_TRUE (handler.getPendingEvent (0, event));
    EXPECT_EQ (textOf (&event), "event 5");         // the oldest were dropped
    // An index equal to the count is out of range and answers false.
    EXPECT_FALSE (handler.getPendingEvent (handler.countPending (), event));
    handler.clearPending ();
    EXPECT_EQ (handler.countPending (), 0);
}

TEST_F (ErrorHandlerTest, ContextsBelongToTheirThread)
{
    handler.beginContext ();
    IErrorContext* mine = handler.getContext ();
    IErrorContext* seenByWorker = mine;
    ::testing::internal::CaptureStderr ();
    // The worker thread sees no context even though this thread has one open. Its report therefore
    // lands in the pending list, which is not per thread.
    std::thread worker ([&] {
        seenByWorker = handler.getContext ();
        handler.report (eventOf ("from the worker"));
    });
    worker.join ();
    ::testing::internal::GetCapturedStderr ();

    EXPECT_EQ (seenByWorker, nullptr);
    EXPECT_EQ (mine->countEvents (), 0);
    EXPECT_EQ (handler.countPending (), 1);
    EXPECT_EQ (handler.endContext (), kResultOk);
    // Only one context was open, so the second end has nothing to close.
    EXPECT_EQ (handler.endContext (), kResultFalse);
}

} // namespace
