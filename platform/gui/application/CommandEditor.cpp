#include "application/CommandEditor.h"

#include <deque>
#include <mutex>

namespace Tyx::Gui {

namespace {

struct Record
{
    std::mutex lock;
    std::deque<int32> answers;
    int32 runs = 0;

    static Record& get ()
    {
        static Record* record = new Record; // never freed: the program's static destructors may still call in
        return *record;
    }
};

} // namespace

void CommandEditor::end ()
{
    Record& record = Record::get ();
    std::lock_guard<std::mutex> guard (record.lock);
    record.answers.clear ();
    record.runs = 0;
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
    Record& record = Record::get ();
    std::lock_guard<std::mutex> guard (record.lock);
    record.runs++;
    if (record.answers.empty ())
        return 1;
    const int32 answer = record.answers.front ();
    record.answers.pop_front ();
    return answer;
}

void CommandEditor::queueAnswer (int32 result)
{
    Record& record = Record::get ();
    std::lock_guard<std::mutex> guard (record.lock);
    record.answers.push_back (result);
}

int32 CommandEditor::countRuns ()
{
    Record& record = Record::get ();
    std::lock_guard<std::mutex> guard (record.lock);
    return record.runs;
}

} // namespace Tyx::Gui
