/*
 * Runs the tasks of a batch in the order they were added, under one progress dialog. Before
 * running, it asks prepare and holds its own reference to every task. It then gives each task that
 * is not skipped a prepare call and one progress step, and records the task's state and its first
 * error text. Once the loop ends, a canceled dialog makes every task cancel and calls onCanceled.
 * Otherwise every task finishes and onFinished gets the overall success. getResult keeps the
 * outcome of the last run.
 */
#include "browser/fileops/BatchOperation.h"
#include "browser/fileops/FileOperations.h"

#include "app/progress/MultiProgress.h"
#include "app/progress/ProgressDialog.h"
#include "core/diagnostics/ErrorReporting.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/gui/IProgressDialog.h"
#include "tyx/system/IErrorHandler.h"
#include "tyx/system/IProgressNotify.h"

#include <vector>

namespace Tyx {

String BatchOperation::Task::formatText (const String& format, const IUrl& url)
{
    String name;
    // The name includes its extension.
    url.getName (name, true);
    String text;
    text.appendFormat (format, Variant (name));
    return text;
}

BatchOperation::BatchOperation ()
{
    // The batch owns its tasks and releases them when it is destroyed.
    tasks.setOwnsObjects (true);
}

void BatchOperation::addTask (Task* task)
{
    // A null task is ignored. A task the list refuses is released here.
    if (task && !tasks.add (task))
        task->release ();
}

bool BatchOperation::run (const String& dialogTitle)
{
    AutoPtr<IProgressNotify> dialog = newProgressDialog (dialogTitle);
    // Without a dialog, nothing runs and the result is false.
    return dialog && runWithProgress (*dialog);
}

bool BatchOperation::runWithProgress (IProgressNotify& dialogRef)
{
    // Nothing has been touched yet, so a declined prepare or an empty batch leaves result, the
    // dialog and every task as they were.
    if (!prepare () || tasks.isEmpty ())
        return false;

    // Tasks are held for the run: a task's call out (an alert, an observer) may not take one from under it.
    std::vector<AutoPtr<Task>> list;
    bool anyProgress = false;
    for (const auto* node = tasks.getHead (); node; node = node->next)
    {
        list.emplace_back (static_cast<Task*> (node->item));
        // The emplaced AutoPtr takes over this reference, which it releases when the list goes at
        // the end of the run.
        list.back ()->retain ();
        anyProgress = anyProgress || list.back ()->hasProgress ();
    }
    // Two progress bars (mode 2) only for more than one task with at least one that reports
    // progress. Three tasks, one with progress, give 2; a single task, or tasks without progress,
    // give 1.
    const int32 mode = list.size () > 1 && anyProgress ? 2 : 1;

    ErrorContextScope runScope;
    AutoPtr<IProgressNotify> dialog;
    // The dialog is shared, not adopted, so the caller keeps its own reference.
    dialog.share (&dialogRef);
    // A dialog that is not an IProgressDialog simply keeps its mode.
    if (AutoPtr<IProgressDialog> modes; dialog->queryInterface (IProgressDialog::iid, reinterpret_cast<void**> (&modes)) == kResultOk && modes)
        modes->setMode (mode, mode);
    result = kResultOk;
    {
        MultiProgress progress (dialog);
        // The step count includes skipped tasks, but a skipped task takes no step.
        progress.setStepCount (static_cast<int32> (list.size ()));
        progress.setStepText (title.isEmpty () ? FileOperations::getFileOfCountText () : title);
        dialog->beginProgress ();
        for (const AutoPtr<Task>& task : list)
        {
            // Cancellation is checked only between tasks. A running task sees it through its own
            // step.
            if (dialog->isCanceled ())
                break;
            if (task->getState () == Task::kSkipped)
                continue;
            // Each task gets its own error scope, so the first event read below belongs to that
            // task alone.
            ErrorContextScope taskScope;
            bool prepared = task->prepare ();
            if (prepared)
            {
                AutoPtr<IProgressNotify> step = progress.nextStep (1.);
                // A batch of one step works on the dialog itself, which began once already.
                const bool ownStep = step && step.get () != dialog.get ();
                if (ownStep)
                    step->beginProgress ();
                if (step)
                    step->setProgressText (task->getText ());
                // The task's run decides its state, so a task skipped or failed before is
                // overwritten here.
                task->setState (task->run (step) ? Task::kDone : Task::kFailed);
                if (ownStep)
                    step->endProgress ();
                if (task->getState () == Task::kDone)
                    continue;
            }
            else
                task->setState (Task::kFailed);
            // Reached when prepare or run failed. One failure makes the whole run's result
            // kResultFailed, but the remaining tasks still run.
            result = kResultFailed;
            IErrorContext* context = taskScope.getContext ();
            // An error text the task set itself is kept. Otherwise the first error event reported
            // during the task becomes its text.
            if (task->getErrorText ().isEmpty () && context && context->countEvents () > 0)
                if (const ErrorEvent* first = context->getEvent (0))
                    task->setErrorText (first->message);
        }
        dialog->endProgress ();
    }

    // A cancel is checked again after the loop, so a cancel during the last task still counts as a
    // cancel.
    if (dialog->isCanceled ())
    {
        result = kAborted;
        // Every task is told, done, failed and skipped alike, and onCanceled comes last.
        for (const AutoPtr<Task>& task : list)
            task->cancel ();
        onCanceled ();
        return false;
    }
    // Every task finishes whatever its state, before onFinished learns whether all of them
    // succeeded.
    for (const AutoPtr<Task>& task : list)
        task->finish ();
    onFinished (result == kResultOk);
    return result == kResultOk;
}

} // namespace Tyx
