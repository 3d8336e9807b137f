/*
 * Runs the folder selector without a dialog. Each run records its title and start folder in a log
 * shared by every selector, then takes the next queued answer. A non-null answer becomes the
 * current folder, so a later run starts from it.
 */
#include "views/FolderSelector.h"

#include "services/RecordedAnswers.h"

namespace Tyx::Gui {

namespace {

/// The folders queued (null: no choice) and every run.
using FolderLog = RecordedAnswers<AutoPtr<IUrl>, FolderSelectorRecord>;

FolderLog& folderRuns ()
{
    return FolderLog::shared<FolderSelector> ();
}

// A clone that fails gives null, so setFolder then drops the current folder and queueAnswer queues
// a run with no choice.
AutoPtr<IUrl> copyOf (const IUrl& url)
{
    IUrl* copy = nullptr;
    if (url.cloneUrl (&copy) != kResultOk)
        return nullptr;
    return adopt (copy);
}

} // namespace

// end and clearRuns both clear the same shared log, and this log holds the queued answers as well
// as the runs.
void FolderSelector::end ()
{
    folderRuns ().clear ();
}

tresult FolderSelector::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IFolderSelector> (this, iid, object)
        || answerInterface<IFolderSelectorRecorder> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void FolderSelector::setFolder (const IUrl& newFolder)
{
    folder = copyOf (newFolder);
}

bool FolderSelector::run (const String& title, int32)
{
    FolderSelectorRecord record;
    if (folder)
        folder->getUrl (record.startFolder, false);
    record.title = title;
    // A queued null, or the null fallback passed to next, ends the run without a choice and leaves
    // the folder as it was.
    AutoPtr<IUrl> answer = folderRuns ().next (nullptr);
    record.chosen = answer != nullptr;
    folderRuns ().record (record);
    if (answer)
        folder = answer;
    return record.chosen;
}

void FolderSelector::queueAnswer (const IUrl* answer)
{
    folderRuns ().queue (answer ? copyOf (*answer) : AutoPtr<IUrl> ());
}

int32 FolderSelector::countRuns ()
{
    return folderRuns ().count ();
}

bool FolderSelector::getRun (int32 index, FolderSelectorRecord& record)
{
    return folderRuns ().get (index, record);
}

void FolderSelector::clearRuns ()
{
    folderRuns ().clear ();
}

} // namespace Tyx::Gui
