/*
 * Checks the alert service's answers and its record of calls. Questions take the answers queued
 * with queueAnswer, in order, and fall back to a declining default once the queue is empty. The
 * plain messages shown here return their answer without using the queue. Each call is stored as an
 * AlertRecord that getAlert reads back by index, and clearAlerts empties both the record and the
 * queue.
 */
#include "platform/gui/GuiTestSupport.h"
#include "tyx/gui/IAlertService.h"
#include "tyx/system/IErrorHandler.h"
#include "tyx/system/SystemModule.h"

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

class AlertService : public GuiTest
{
protected:
    IAlertService& alerts = *GetAlertService ();

    // Reads the newest record at index countAlerts()-1; a failed read is reported through
    // EXPECT_TRUE and a default-built record is returned, so the caller's check fails as well.
    AlertRecord last ()
    {
        AlertRecord record;
        EXPECT_TRUE (alerts.getAlert (alerts.countAlerts () - 1, record));
        return record;
    }
};

} // namespace

// With nothing queued, each kind answers its declining button: No for yes/no and ask-with-value,
// Cancel where a Cancel button exists and for a notice, OK for information and the custom alert.
// Each answer is checked both as returned and as recorded.
TEST_F (AlertService, WithoutQueuedAnswersEachAlertAnswersWhatChangesNothing)
{
    struct Case
    {
        const char* name;
        int32 (*show) (IAlertService&);
        int32 expected;
    };
    const Case cases[] = {
        {"yes/no", [] (IAlertService& a) { return a.ask ("Proceed?", kQuestionYesNo); }, kAnswerNo},
        {"yes/no/cancel", [] (IAlertService& a) { return a.ask ("Save?", kQuestionYesNoCancel); }, kAnswerCancel},
        {"ok/cancel", [] (IAlertService& a) { return a.ask ("Go on?", kQuestionOkCancel); }, kAnswerCancel},
        {"retry/cancel", [] (IAlertService& a) { return a.ask ("Again?", kQuestionRetryCancel); }, kAnswerCancel},
        {"ask with value", [] (IAlertService& a) { return a.askValue ("Value?", 12); }, kAnswerNo},
        {"notice", [] (IAlertService& a) { return a.showMessage ("Note", kAlertNotice); }, kAnswerCancel},
        {"information", [] (IAlertService& a) { return a.showMessage ("Done", kAlertInformation); }, kAnswerOk},
        {"custom", [] (IAlertService& a) { return a.showCustom (1, 2, 3); }, kAnswerOk},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.show (alerts), c.expected);
        EXPECT_EQ (last ().answer, c.expected);
    }
    // Eight cases give eight records, one per call.
    EXPECT_EQ (alerts.countAlerts (), static_cast<int32> (std::size (cases)));
}

TEST_F (AlertService, QueuedAnswersGoToQuestionsInOrderAndSkipPlainMessages)
{
    alerts.queueAnswer (kAnswerYes);
    alerts.queueAnswer (kAnswerCancel);
    alerts.setTitle ("Orvantix YVM");

    alerts.showMessage ("Firmware found", kAlertWarning);      // one button: the queue is not touched
    EXPECT_EQ (alerts.ask ("Install it?", kQuestionYesNo), kAnswerYes);
    EXPECT_EQ (alerts.ask ("Really?", kQuestionYesNoCancel), kAnswerCancel);
    // The two queued answers are used up, so this third question gets the default No.
    EXPECT_EQ (alerts.ask ("Once more?", kQuestionYesNo), kAnswerNo);

    // Four records: the message and the three questions, in call order.
    ASSERT_EQ (alerts.countAlerts (), 4);
    AlertRecord first;
    ASSERT_TRUE (alerts.getAlert (0, first));
    EXPECT_EQ (first.operation, kAlertShowMessage);
    EXPECT_EQ (first.kind, kAlertWarning);
    // The message records OK as its answer although Yes was queued first; the title set before any
    // alert is stored with it.
    EXPECT_EQ (first.answer, kAnswerOk);
    EXPECT_TRUE (first.title == "Orvantix YVM");
    EXPECT_TRUE (first.text == "Firmware found");
    AlertRecord second;
    ASSERT_TRUE (alerts.getAlert (1, second));
    EXPECT_EQ (second.operation, kAlertAsk);
    EXPECT_EQ (second.kind, kQuestionYesNo);
    // Index 4 equals the count, so the read fails.
    EXPECT_FALSE (alerts.getAlert (4, first));
}

TEST_F (AlertService, ErrorBoxCarriesTheContextsMessages)
{
    IErrorHandler* errors = GetErrorHandler ();
    ASSERT_EQ (errors->beginContext (), kResultOk);
    ErrorEvent event;
    event.message = "disk full";
    errors->report (event);
    // The context must still be open here: showError appends its messages to the text after a
    // newline, so "Could not save." and "disk full" become "Could not save.\ndisk full".
    alerts.showError ("Could not save.", errors->getContext ());
    errors->endContext ();
    // Without a context the text stays as given.
    alerts.showError ("No details.", nullptr);

    ASSERT_EQ (alerts.countAlerts (), 2);
    AlertRecord record;
    ASSERT_TRUE (alerts.getAlert (0, record));
    EXPECT_EQ (record.operation, kAlertShowError);
    EXPECT_TRUE (record.text == "Could not save.\ndisk full");
    ASSERT_TRUE (alerts.getAlert (1, record));
    EXPECT_TRUE (record.text == "No details.");
}

TEST_F (AlertService, ClearForgetsRecordAndQueue)
{
    alerts.queueAnswer (kAnswerYes);
    alerts.showMessage ("x", kAlertInformation);
    alerts.clearAlerts ();
    EXPECT_EQ (alerts.countAlerts (), 0);
    // After clearing, the queued Yes is not used and the question gets the default No.
    EXPECT_EQ (alerts.ask ("?", kQuestionYesNo), kAnswerNo);
}
