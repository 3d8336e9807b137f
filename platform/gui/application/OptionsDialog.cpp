#include "application/OptionsDialog.h"

#include "tyx/app/options/IUserOption.h"
#include "tyx/gui/DialogStyles.h"

#include <deque>
#include <mutex>
#include <vector>

namespace Tyx::Gui {

namespace {

struct Record
{
    std::mutex lock;
    std::deque<int32> answers;
    std::vector<OptionsDialogRecord> runs;

    static Record& get ()
    {
        static Record* record = new Record; // never freed: the program's static destructors may still call in
        return *record;
    }
};

} // namespace

void OptionsDialog::end ()
{
    Record& record = Record::get ();
    std::lock_guard<std::mutex> guard (record.lock);
    record.answers.clear ();
    record.runs.clear ();
}

tresult OptionsDialog::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IOptionsDialog> (this, iid, object)
        || answerInterface<IOptionsDialogRecorder> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

int32 OptionsDialog::run (IUnknown** lists, int32 count, int32 index)
{
    OptionsDialogRecord run;
    run.listCount = count;
    run.index = index;
    std::vector<UnknownPtr<IUserOptionList>> optionLists;
    for (int32 i = 0; lists && i < count; i++)
    {
        optionLists.emplace_back (lists[i]);
        if (optionLists.back ())
            run.pageCount += optionLists.back ()->countOptions ();
    }
    IUserOptionList* shown = index >= 0 && index < count ? optionLists[static_cast<size_t> (index)].get () : nullptr;
    if (shown)
    {
        run.listName = shown->getName ();
        run.selectedPage = shown->getLastSelected ();
    }
    {
        Record& record = Record::get ();
        std::lock_guard<std::mutex> guard (record.lock);
        if (!record.answers.empty ())
        {
            run.result = record.answers.front ();
            record.answers.pop_front ();
        }
    }
    if (shown)
    {
        // The pages are asked outside the lock: they may call back into the dialog's record.
        for (int32 i = 0; i < shown->countOptions (); i++)
            if (IUserOption* page = shown->getOption (i); page && page->isModified ())
            {
                if (run.result == kDialogAccepted)
                    page->apply ();
                else
                    page->revert ();
            }
        for (int32 i = 0; i < shown->countOptions (); i++)
            if (IUserOption* page = shown->getOption (i))
                page->onClose ();
    }
    Record& record = Record::get ();
    std::lock_guard<std::mutex> guard (record.lock);
    record.runs.push_back (run);
    return run.result;
}

void OptionsDialog::queueAnswer (int32 result)
{
    Record& record = Record::get ();
    std::lock_guard<std::mutex> guard (record.lock);
    record.answers.push_back (result);
}

int32 OptionsDialog::countRuns ()
{
    Record& record = Record::get ();
    std::lock_guard<std::mutex> guard (record.lock);
    return static_cast<int32> (record.runs.size ());
}

bool OptionsDialog::getRun (int32 index, OptionsDialogRecord& run)
{
    Record& record = Record::get ();
    std::lock_guard<std::mutex> guard (record.lock);
    if (index < 0 || index >= static_cast<int32> (record.runs.size ()))
        return false;
    run = record.runs[static_cast<size_t> (index)];
    return true;
}

void OptionsDialog::clearRuns ()
{
    end ();
}

} // namespace Tyx::Gui
