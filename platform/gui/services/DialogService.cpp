/*
 * Stands in for dialogs without showing any. Each call builds a DialogRecord that run completes:
 * it notes whether a theme and string table were set, tells the test's hook, takes the next queued
 * answer and records the dialog. The record, the answer queue and the hook are statics shared by
 * every instance, so a test can queue answers and read records across dialog objects. end, reached
 * also through clearDialogs, forgets them all.
 */
#include "services/DialogService.h"

#include "services/RecordedAnswers.h"
#include "tyx/gui/IView.h"

#include <utility>

namespace Tyx::Gui {

namespace {

// A queued answer: the result, and the text that askString hands back when the result is 1.
struct Answer
{
    int32 result;
    String text;
};

/// Shared by every dialog object: each dialog is a new object, but a test queues and reads across them.
using DialogLog = RecordedAnswers<Answer, DialogRecord>;

DialogLog& dialogs ()
{
    // The one log shared by every DialogService.
    return DialogLog::shared<DialogService> ();
}

/// The test's hook, shared like the record; the GUI thread only.
IDialogHook*& dialogHook ()
{
    // Not retained; it stays set until replaced, or until end clears it.
    static IDialogHook* hook = nullptr;
    return hook;
}

} // namespace

void DialogService::end ()
{
    dialogs ().clear ();
    dialogHook () = nullptr;
}

tresult DialogService::queryInterface (UIDRef iid, void** object)
{
    // A null out-pointer skips both interfaces here and goes to the base.
    if (object && (answerInterface<IDialogService> (this, iid, object)
                   || answerInterface<IDialogRecorder> (this, iid, object)))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void DialogService::setTheme (ITheme* newTheme)
{
    theme.share (newTheme);
}

void DialogService::setStringTable (ITranslationTable* table)
{
    stringTable = table;
}

int32 DialogService::run (DialogRecord record, String* text, IView* view)
{
    // Only presence is recorded, not which theme or table.
    record.hadTheme = theme != nullptr;
    record.hadStringTable = stringTable != nullptr;
    if (IDialogHook* hook = dialogHook ())
        hook->onDialogOpen (view, record);
    // An empty queue gives result 0, the cancelled answer.
    const Answer answer = dialogs ().next ({0, {}});
    record.result = answer.result;
    // A queued {1, "abc"} writes "abc" to text; {0, "abc"} leaves text as it was.
    if (text && answer.result == 1)
        *text = answer.text;
    // Read before the record is moved into the log.
    const int32 result = record.result;
    dialogs ().record (std::move (record));
    return result;
}

int32 DialogService::runWithView (IView* view, int32 style, int32 flags, int32)
{
    DialogRecord record;
    record.kind = DialogRecord::kView;
    record.style = style;
    record.flags = flags;
    return run (std::move (record), nullptr, view);
}

int32 DialogService::runWithForm (const CString& formName, IUnknown* controller, const String& title, int32 style,
                                  int32 flags, int32)
{
    DialogRecord record;
    record.kind = DialogRecord::kForm;
    // Built as a screen would build it, so its controls bind to the controller's parameters; the theme reports
    // an unknown form and every name the controller does not resolve.
    AutoPtr<IView> view;
    if (theme)
    {
        // Without a theme no view is built and formFound keeps its default; a theme that returns
        // null gives false.
        view = adopt (theme->createView (formName.str (), controller, 0));
        record.formFound = view != nullptr;
    }
    record.name = formName;
    record.title = title;
    record.style = style;
    record.flags = flags;
    return run (std::move (record), nullptr, view);
}

bool DialogService::askString (String& text, const CString& parameterName, const String& title,
                               const CString& identifier)
{
    DialogRecord record;
    record.kind = DialogRecord::kString;
    record.name = identifier;
    record.parameter = parameterName;
    record.title = title;
    // Keeps the text as it was before any answer replaces it.
    record.text = text;
    // Only result 1 counts as accepted; a cancelled or otherwise answered dialog leaves text
    // unchanged.
    return run (std::move (record), &text, nullptr) == 1;
}

void DialogService::queueAnswer (int32 result, const String& text)
{
    dialogs ().queue ({result, text});
}

int32 DialogService::countDialogs ()
{
    return dialogs ().count ();
}

bool DialogService::getDialog (int32 index, DialogRecord& record)
{
    return dialogs ().get (index, record);
}

void DialogService::clearDialogs ()
{
    // Also drops the hook, since end clears it too.
    end ();
}

void DialogService::setDialogHook (IDialogHook* hook)
{
    dialogHook () = hook;
}

} // namespace Tyx::Gui
