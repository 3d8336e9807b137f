#include "application/CommandEditor.h"

#include "services/RecordedAnswers.h"

namespace Tyx::Gui {

namespace {

/// The answers queued and the result of each run.
using Record = RecordedAnswers<int32, int32>;

Record& record ()
{
    return Record::shared<CommandEditor> ();
}

} // namespace

void CommandEditor::end ()
{
    record ().clear ();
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
    const int32 answer = record ().next (1);
    record ().record (answer);
    return answer;
}

void CommandEditor::queueAnswer (int32 result)
{
    record ().queue (result);
}

int32 CommandEditor::countRuns ()
{
    return record ().count ();
}

} // namespace Tyx::Gui
