#pragma once

#include "tyx/base/Types.h"

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace Tyx::Gui {

/// What a headless service answers in the user's place and what it was asked: tests queue the answers and read
/// the runs back. Locked, because a test may queue from any thread.
template <typename Answer, typename Run>
class RecordedAnswers
{
public:
    /// The record shared by every object of the service `Owner`: a test queues on one and reads across all.
    template <typename Owner>
    static RecordedAnswers& shared ()
    {
        static RecordedAnswers* record = new RecordedAnswers; // never freed: static destructors may still call in
        return *record;
    }

    /// Queues the answer for the next run.
    void queue (Answer answer)
    {
        std::lock_guard<std::mutex> guard (lock);
        answers.push_back (std::move (answer));
    }

    /// Takes the next queued answer, else `defaultAnswer`.
    Answer next (Answer defaultAnswer)
    {
        std::lock_guard<std::mutex> guard (lock);
        if (answers.empty ())
            return defaultAnswer;
        Answer answer = std::move (answers.front ());
        answers.pop_front ();
        return answer;
    }

    /// Keeps a run.
    void record (Run run)
    {
        std::lock_guard<std::mutex> guard (lock);
        runs.push_back (std::move (run));
    }

    /// The number of runs kept.
    int32 count ()
    {
        std::lock_guard<std::mutex> guard (lock);
        return static_cast<int32> (runs.size ());
    }

    /// Copies run `index`; false outside the runs kept.
    bool get (int32 index, Run& run)
    {
        std::lock_guard<std::mutex> guard (lock);
        if (index < 0 || static_cast<size_t> (index) >= runs.size ())
            return false;
        run = runs[static_cast<size_t> (index)];
        return true;
    }

    /// Forgets the queued answers and the runs.
    void clear ()
    {
        std::lock_guard<std::mutex> guard (lock);
        answers.clear ();
        runs.clear ();
    }

private:
    std::mutex lock;
    std::deque<Answer> answers;
    std::vector<Run> runs;
};

} // namespace Tyx::Gui
