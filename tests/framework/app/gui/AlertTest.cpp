/*
 * Tests the `Alert` functions against a recording alert service and the error handler's pending
 * errors. Each test starts with no recorded alerts and no pending errors, so indices count from
 * zero. Queued answers are handed out in order to the alerts that return one. The tests check each
 * function's kind and text, and when `showErrorDetails` shows its alert or holds it back.
 */
#include "app/gui/Alert.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IAlertService.h"
#include "tyx/system/IErrorHandler.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

using namespace Tyx;

namespace {

class AlertTest : public ::testing::Test
{
protected:
    void SetUp () override
    {
        // Alerts and pending errors left from earlier tests would shift the counts and indices
        // checked below.
        GetAlertService ()->clearAlerts ();
        GetErrorHandler ()->clearPending ();
    }
    void TearDown () override { GetErrorHandler ()->clearPending (); }

    // If there is no record at `index`, the test is marked failed and a default record is
    // returned.
    AlertRecord alert (int32 index)
    {
        AlertRecord record;
        EXPECT_TRUE (GetAlertService ()->getAlert (index, record));
        return record;
    }

    static void reportPending (const char* message)
    {
        ErrorEvent event;
        event.message = message;
        GetErrorHandler ()->report (event);
    }
};

} // namespace

TEST_F (AlertTest, EachFunctionShowsItsKindWithTheTextUnchanged)
{
    // The informational calls take no answer, so `showNotice` gets Ok and `ask` gets Yes.
    GetAlertService ()->queueAnswer (kAnswerOk);
    GetAlertService ()->queueAnswer (kAnswerYes);
    Alert::showInfo ("Info");
    Alert::showWarning ("Warning");
    Alert::showError ("Error");
    EXPECT_EQ (Alert::showNotice ("Notice"), kAnswerOk);
    EXPECT_EQ (Alert::ask ("Question?", kQuestionYesNoCancel), kAnswerYes);

    struct Expected
    {
        int32 operation;
        int32 kind;
        const char* text;
    };
    // For `ask`, the kind field records the question type.
    const Expected expected[] = {
        {kAlertShowMessage, kAlertInformation, "Info"},
        {kAlertShowMessage, kAlertWarning, "Warning"},
        {kAlertShowMessage, kAlertError, "Error"},
        {kAlertShowMessage, kAlertNotice, "Notice"},
        {kAlertAsk, kQuestionYesNoCancel, "Question?"},
    };
    ASSERT_EQ (GetAlertService ()->countAlerts (), 5);
    for (int32 i = 0; i < 5; i++)
    {
        SCOPED_TRACE (expected[i].text);
        const AlertRecord record = alert (i);
        EXPECT_EQ (record.operation, expected[i].operation);
        EXPECT_EQ (record.kind, expected[i].kind);
        EXPECT_TRUE (record.text == expected[i].text);
    }
}

TEST_F (AlertTest, ErrorDetailsWaitWhileMoreThanOneErrorIsPendingUnlessForced)
{
    reportPending ("first");
    reportPending ("second");
    ASSERT_EQ (GetErrorHandler ()->countPending (), 2);
    // Two errors are pending and the call isn't forced, so no alert is recorded.
    Alert::showErrorDetails ("Could not rename this file.", false);
    EXPECT_EQ (GetAlertService ()->countAlerts (), 0);

    // Inside a context, the forced call shows the text followed by a newline and the message of
    // the error reported in that context.
    ASSERT_EQ (GetErrorHandler ()->beginContext (), kResultOk);
    ErrorEvent event;
    event.message = "The name is taken.";
    GetErrorHandler ()->report (event);
    Alert::showErrorDetails ("Could not rename this file.", true);
    GetErrorHandler ()->endContext ();
    ASSERT_EQ (GetAlertService ()->countAlerts (), 1);
    EXPECT_EQ (alert (0).operation, kAlertShowError);
    EXPECT_TRUE (alert (0).text == "Could not rename this file.\nThe name is taken.");

    GetErrorHandler ()->clearPending ();
    // With a single pending error and no context, the alert is shown, but only with the given
    // text.
    reportPending ("only one");
    Alert::showErrorDetails ("Could not rename this folder.", false);
    ASSERT_EQ (GetAlertService ()->countAlerts (), 2);
    EXPECT_TRUE (alert (1).text == "Could not rename this folder.");
}
