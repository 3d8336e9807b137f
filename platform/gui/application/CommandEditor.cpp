/*
 * Runs the command editor without a screen: every run takes its answer from one log shared by all
 * CommandEditor instances and records it there, so tests count runs across instances.
 */
#include "application/CommandEditor.h"

#include "services/RecordedAnswers.h"

namespace Tyx::Gui {

namespace {

/// The answers queued and the result of each run.
using EditorLog = RecordedAnswers<int32, int32>;

EditorLog& editorLog ()
{
    return EditorLog::shared<CommandEditor> ();
}

} // namespace

void CommandEditor::end ()
{
    editorLog ().clear ();
}

tresult CommandEditor::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ICommandEditor> (this, iid, object)
        || answerInterface<ICommandEditorRecorder> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

int32 CommandEditor::run ()
{
    const int32 answer = editorLog ().next (1);
    // The answer itself is the record; countRuns counts these entries.
    editorLog ().record (answer);
    return answer;
}

void CommandEditor::queueAnswer (int32 result)
{
    editorLog ().queue (result);
}

int32 CommandEditor::countRuns ()
{
    return editorLog ().count ();
}

} // namespace Tyx::Gui
