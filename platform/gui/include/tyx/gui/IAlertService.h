#pragma once

#include "tyx/base/IUnknown.h"
#include "tyx/strings/String.h"

namespace Tyx {

class IErrorContext;

/// Alert kinds of showMessage.
enum AlertKind : int32
{
    kAlertInformation = 0,
    kAlertWarning = 1,
    kAlertError = 2,
    kAlertNotice = 3            ///< answers with OK or Cancel
};

/// Question kinds of ask.
enum QuestionKind : int32
{
    kQuestionYesNo = 0,
    kQuestionYesNoCancel = 1,
    kQuestionOkCancel = 2,
    kQuestionRetryCancel = 3
};

/// Answer codes.
enum AlertAnswer : int32
{
    kAnswerYes = 1,
    kAnswerNo = 2,
    kAnswerCancel = 3,
    kAnswerOk = 4,
    kAnswerRetry = 5
};

/// Operations of a recorded alert.
enum AlertOperation : int32
{
    kAlertShowMessage = 0,
    kAlertAsk = 1,
    kAlertAskValue = 2,
    kAlertCustom = 3,
    kAlertShowError = 4
};

/// One alert as the headless service recorded it.
struct AlertRecord
{
    int32 operation = kAlertShowMessage;    ///< AlertOperation
    int32 kind = 0;                         ///< the AlertKind or QuestionKind (the value of askValue, the first of the custom three)
    String title;                           ///< the service's title at the time
    String text;                            ///< the text, with the error context's messages for showError
    int32 answer = 0;                       ///< what was answered
};

/// Message boxes and questions. Headless: each alert is written to the standard error stream and recorded;
/// questions, notices and custom alerts take the oldest queued answer, else the answer that changes nothing
/// (kAnswerNo for yes/no questions, kAnswerCancel for the other questions and for notices, kAnswerOk for
/// custom alerts). Alerts with one button (information, warning, error) answer kAnswerOk and leave the queue.
class IAlertService : public IUnknown
{
public:
    virtual void setTitle (const String& title) = 0;                    ///< the title of every alert
    /// Shows the text as an alert of the kind; a notice's answer is passed back, the others answer kAnswerOk.
    virtual int32 showMessage (const String& text, int32 kind) = 0;
    virtual int32 ask (const String& text, int32 questionKind) = 0;     ///< the answer code
    /// A question with a value passed through; answers as a yes/no question.
    virtual int32 askValue (const String& text, int32 value) = 0;
    /// An alert whose three values are passed through; answers kAnswerOk unless an answer is queued.
    virtual int32 showCustom (int32 value1, int32 value2, int32 value3) = 0;
    /// An error box: the text followed by the messages of the context's events.
    virtual void showError (const String& text, IErrorContext* context) = 0;

    // The headless record
    virtual void queueAnswer (int32 answer) = 0;                        ///< the next question's answer
    virtual int32 countAlerts () = 0;                                   ///< recorded since the last clear
    virtual bool getAlert (int32 index, AlertRecord& record) = 0;       ///< false outside 0..count-1
    virtual void clearAlerts () = 0;                                    ///< forgets the record and the queued answers

    static constexpr UIDBytes iid = uidFromText ("{a599c91d-551e-4da2-88e7-42c942c068d1}");
};

} // namespace Tyx
