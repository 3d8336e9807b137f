/*
 * Carries out alerts without a screen. Each public method turns its arguments into an operation, a
 * kind, a default answer and whether a queued answer may stand in, then hands them to record.
 * record stamps the current title, takes the answer, keeps the entry for countAlerts and getAlert,
 * and prints one line to the standard error stream.
 */
#include "alerts/AlertService.h"

#include "tyx/system/IErrorHandler.h"
#include "tyx/encodings/TextEncoding.h"
#include "tyx/strings/CString.h"

#include <cstdio>

namespace Tyx::Gui {

namespace {

// The operation picks the word before the kind does: ask with the kind kAlertWarning prints
// "question". Of the operations used here, only showMessage falls through to the kind, with
// "message" for any kind not listed.
const char* kindName (int32 operation, int32 kind)
{
    if (operation == kAlertShowError)
        return "error";
    if (operation == kAlertAsk || operation == kAlertAskValue)
        return "question";
    if (operation == kAlertCustom)
        return "alert";
    switch (kind)
    {
    case kAlertInformation: return "information";
    case kAlertWarning: return "warning";
    case kAlertError: return "error";
    case kAlertNotice: return "notice";
    default: return "message";
    }
}

/// The answer that changes nothing for a question of the kind.
int32 defaultAnswerOf (int32 questionKind)
{
    // A yes/no question defaults to No, every other question kind to Cancel.
    return questionKind == kQuestionYesNo ? kAnswerNo : kAnswerCancel;
}

} // namespace

tresult AlertService::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IAlertService> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void AlertService::end ()
{
    {
        std::lock_guard<std::mutex> guard (lock);
        title.clear ();
    }
    alerts.clear ();
}

void AlertService::setTitle (const String& newTitle)
{
    std::lock_guard<std::mutex> guard (lock);
    title = newTitle;
}

int32 AlertService::record (int32 operation, int32 kind, const String& text, int32 defaultAnswer, bool choice)
{
    String shownTitle;
    {
        std::lock_guard<std::mutex> guard (lock);
        // The title is copied under the lock, so a setTitle from another thread cannot change it
        // while the entry is made.
        shownTitle = title;
    }
    // An alert with one button takes no queued answer: it belongs to the next question.
    const AlertRecord entry {operation, kind, shownTitle, text, choice ? alerts.next (defaultAnswer) : defaultAnswer};
    alerts.record (entry);
    const MutableCString titleText (entry.title, Encoding::kUTF8);
    const MutableCString bodyText (entry.text, Encoding::kUTF8);
    // The dash goes in only with a title: with none and the error text "Disk full", the line reads
    // "[alert] error: Disk full (answer N)", with N the answer given.
    std::fprintf (stderr, "[alert] %s%s%s: %s (answer %d)\n", kindName (operation, kind), titleText.isEmpty () ? "" : " - ",
                  titleText.str (), bodyText.str (), static_cast<int> (entry.answer));
    std::fflush (stderr);
    return entry.answer;
}

int32 AlertService::showMessage (const String& text, int32 kind)
{
    // Only a notice offers a choice; the other kinds have one button.
    const bool notice = kind == kAlertNotice;
    return record (kAlertShowMessage, kind, text, notice ? kAnswerCancel : kAnswerOk, notice);
}

int32 AlertService::ask (const String& text, int32 questionKind)
{
    return record (kAlertAsk, questionKind, text, defaultAnswerOf (questionKind), true);
}

int32 AlertService::askValue (const String& text, int32 value)
{
    // The value is kept as the entry's kind; the printed line says "question" whatever it is.
    return record (kAlertAskValue, value, text, kAnswerNo, true);
}

int32 AlertService::showCustom (int32 value1, int32 value2, int32 value3)
{
    String text;
    // The three values become the text, spaced: 3, 0 and 7 give "3 0 7".
    text.appendIntValue (value1).append (" ").appendIntValue (value2).append (" ").appendIntValue (value3);
    return record (kAlertCustom, value1, text, kAnswerOk, true);
}

void AlertService::showError (const String& text, IErrorContext* context)
{
    String message = text;
    if (context)
    {
        // Each event the context holds adds its message on a line of its own; an index that gives
        // no event is skipped.
        for (int32 i = 0; i < context->countEvents (); i++)
            if (const ErrorEvent* event = context->getEvent (i))
            {
                message.append ("\n");
                message.append (event->message);
            }
    }
    record (kAlertShowError, kAlertError, message, kAnswerOk, false);
}

void AlertService::queueAnswer (int32 next)
{
    alerts.queue (next);
}

int32 AlertService::countAlerts ()
{
    return alerts.count ();
}

bool AlertService::getAlert (int32 index, AlertRecord& entry)
{
    return alerts.get (index, entry);
}

void AlertService::clearAlerts ()
{
    alerts.clear ();
}

} // namespace Tyx::Gui
