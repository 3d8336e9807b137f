#include "views/PopupSelector.h"

#include "tyx/app/params/IParameter.h"
#include "tyx/base/Variant.h"

#include <deque>
#include <mutex>
#include <vector>

namespace Tyx::Gui {

namespace {

struct PopupLog
{
    std::mutex lock;
    std::vector<PopupRecord> popups;
    std::deque<int32> answers;

    static PopupLog& get ()
    {
        static PopupLog* log = new PopupLog; // never freed: static destructors may still open pop-ups
        return *log;
    }
};

} // namespace

void PopupSelector::end ()
{
    PopupLog& log = PopupLog::get ();
    std::lock_guard<std::mutex> guard (log.lock);
    log.popups.clear ();
    log.answers.clear ();
}

tresult PopupSelector::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IPopupSelector> (this, iid, object)
        || answerInterface<IPopupSelectorRecorder> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

bool PopupSelector::popup (IParameter* parameter, IView* view, const Point& position, const Point& limit)
{
    PopupRecord record;
    if (parameter)
        record.parameter = parameter->getName ();
    record.position = position;
    record.limit = limit;
    record.hadView = view != nullptr;
    record.hadTheme = theme != nullptr;
    {
        PopupLog& log = PopupLog::get ();
        std::lock_guard<std::mutex> guard (log.lock);
        if (!log.answers.empty ())
        {
            record.answer = log.answers.front ();
            log.answers.pop_front ();
        }
        log.popups.push_back (record);
    }
    // An answer beyond the parameter's entries is no choice: the list stays as it was.
    if (!parameter || record.answer < 0 || Variant (record.answer) > parameter->getMax ())
        return false;
    parameter->setValue (Variant (record.answer), true);
    return true;
}

void PopupSelector::queueAnswer (int32 index)
{
    PopupLog& log = PopupLog::get ();
    std::lock_guard<std::mutex> guard (log.lock);
    log.answers.push_back (index);
}

int32 PopupSelector::countPopups ()
{
    PopupLog& log = PopupLog::get ();
    std::lock_guard<std::mutex> guard (log.lock);
    return static_cast<int32> (log.popups.size ());
}

bool PopupSelector::getPopup (int32 index, PopupRecord& record)
{
    PopupLog& log = PopupLog::get ();
    std::lock_guard<std::mutex> guard (log.lock);
    if (index < 0 || index >= static_cast<int32> (log.popups.size ()))
        return false;
    record = log.popups[static_cast<size_t> (index)];
    return true;
}

void PopupSelector::clearPopups ()
{
    end ();
}

} // namespace Tyx::Gui
