/*
 * Runs the options dialog without a screen. Each run notes the lists it was given and takes a
 * queued result. It then applies or reverts the changed pages of the shown list, closes them, and
 * records the run in a log shared by all OptionsDialog instances.
 */
#include "application/OptionsDialog.h"

#include "tyx/app/options/IUserOption.h"
#include "tyx/gui/DialogStyles.h"
#include "services/RecordedAnswers.h"

#include <vector>

namespace Tyx::Gui {

namespace {

/// The answers queued and every run.
using OptionsLog = RecordedAnswers<int32, OptionsDialogRecord>;

OptionsLog& optionsLog ()
{
    return OptionsLog::shared<OptionsDialog> ();
}

} // namespace

void OptionsDialog::end ()
{
    optionsLog ().clear ();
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
        // An entry is kept for every list, null where IUserOptionList is not offered, so the index
        // still finds its list; pageCount sums the options of the lists that offer it, so 3 and 2
        // give 5.
        optionLists.emplace_back (lists[i]);
        if (optionLists.back ())
            run.pageCount += optionLists.back ()->countOptions ();
    }
    // An index out of range shows no list, and no page is applied, reverted or closed.
    IUserOptionList* shown = index >= 0 && index < count ? optionLists[static_cast<size_t> (index)].get () : nullptr;
    if (shown)
    {
        run.listName = shown->getName ();
        run.selectedPage = shown->getLastSelected ();
    }
    // The record's initial result is the answer when none is queued.
    run.result = optionsLog ().next (run.result);
    if (shown)
    {
        // The pages are asked outside the lock: they may call back into the dialog's record.
        for (int32 i = 0; i < shown->countOptions (); i++)
            if (IUserOption* page = shown->getOption (i); page && page->isModified ())
            {
                // Only kDialogAccepted applies; any other result reverts.
                if (run.result == kDialogAccepted)
                    page->apply ();
                else
                    page->revert ();
            }
        // Every page of the shown list is closed, changed or not, after all are applied or
        // reverted.
        for (int32 i = 0; i < shown->countOptions (); i++)
            if (IUserOption* page = shown->getOption (i))
                page->onClose ();
    }
    optionsLog ().record (run);
    return run.result;
}

void OptionsDialog::queueAnswer (int32 result)
{
    optionsLog ().queue (result);
}

int32 OptionsDialog::countRuns ()
{
    return optionsLog ().count ();
}

bool OptionsDialog::getRun (int32 index, OptionsDialogRecord& run)
{
    return optionsLog ().get (index, run);
}

void OptionsDialog::clearRuns ()
{
    end ();
}

} // namespace Tyx::Gui
