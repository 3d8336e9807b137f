#include "services/DialogService.h"

#include "tyx/gui/IView.h"

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace Tyx::Gui {

namespace {

struct Answer
{
    int32 result;
    String text;
};

/// Shared by every dialog object: each dialog is a new object, but a test queues and reads across them.
struct DialogLog
{
    std::mutex lock;
    std::deque<Answer> answers;
    std::vector<DialogRecord> dialogs;

    static DialogLog& get ()
    {
        static DialogLog* log = new DialogLog;     // never freed: static destructors may still run dialogs
        return *log;
    }
};

} // namespace

void DialogService::end ()
{
    DialogLog& log = DialogLog::get ();
    std::lock_guard<std::mutex> guard (log.lock);
    log.answers.clear ();
    log.dialogs.clear ();
}

tresult DialogService::queryInterface (UIDRef iid, void** object)
{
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

int32 DialogService::run (DialogRecord record, String* text)
{
    DialogLog& log = DialogLog::get ();
    std::lock_guard<std::mutex> guard (log.lock);
    record.hadTheme = theme != nullptr;
    record.hadStringTable = stringTable != nullptr;
    record.result = 0;
    if (!log.answers.empty ())
    {
        record.result = log.answers.front ().result;
        if (text && record.result == 1)
            *text = log.answers.front ().text;
        log.answers.pop_front ();
    }
    log.dialogs.push_back (std::move (record));
    return log.dialogs.back ().result;
}

int32 DialogService::runWithView (IView*, int32 style, int32 flags, int32)
{
    DialogRecord record;
    record.kind = DialogRecord::kView;
    record.style = style;
    record.flags = flags;
    return run (std::move (record), nullptr);
}

int32 DialogService::runWithForm (const CString& formName, IUnknown* controller, const String& title, int32 style,
                                  int32 flags, int32)
{
    DialogRecord record;
    record.kind = DialogRecord::kForm;
    // Built as a screen would build it, so its controls bind to the controller's parameters; the theme reports
    // an unknown form and every name the controller does not resolve.
    if (theme)
    {
        AutoPtr<IView> view = adopt (theme->createView (formName.str (), controller, 0));
        record.formFound = view != nullptr;
    }
    record.name = formName;
    record.title = title;
    record.style = style;
    record.flags = flags;
    return run (std::move (record), nullptr);
}

bool DialogService::askString (String& text, const CString& parameterName, const String& title,
                               const CString& identifier)
{
    DialogRecord record;
    record.kind = DialogRecord::kString;
    record.name = identifier;
    record.parameter = parameterName;
    record.title = title;
    record.text = text;
    return run (std::move (record), &text) == 1;
}

void DialogService::queueAnswer (int32 result, const String& text)
{
    DialogLog& log = DialogLog::get ();
    std::lock_guard<std::mutex> guard (log.lock);
    log.answers.push_back ({result, text});
}

int32 DialogService::countDialogs ()
{
    DialogLog& log = DialogLog::get ();
    std::lock_guard<std::mutex> guard (log.lock);
    return int32 (log.dialogs.size ());
}

bool DialogService::getDialog (int32 index, DialogRecord& record)
{
    DialogLog& log = DialogLog::get ();
    std::lock_guard<std::mutex> guard (log.lock);
    if (index < 0 || index >= int32 (log.dialogs.size ()))
        return false;
    record = log.dialogs[size_t (index)];
    return true;
}

void DialogService::clearDialogs ()
{
    end ();
}

} // namespace Tyx::Gui
