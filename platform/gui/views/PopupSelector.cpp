/*
 * Implements a pop-up selector that never shows anything. Each popup call is logged in a record
 * shared by every PopupSelector instance and is answered at once from a shared queue. queueAnswer
 * fills the queue before a pop-up, countPopups and getPopup read the log afterwards, and end or
 * clearPopups empties them.
 */
#include "views/PopupSelector.h"

#include "tyx/app/params/IParameter.h"
#include "tyx/base/Variant.h"
#include "services/RecordedAnswers.h"

namespace Tyx::Gui {

namespace {

/// The answers queued and every pop-up.
using PopupLog = RecordedAnswers<int32, PopupRecord>;

PopupLog& popups ()
{
    return PopupLog::shared<PopupSelector> ();
}

} // namespace

void PopupSelector::end ()
{
    popups ().clear ();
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
    // The record's initial answer is handed to next as well. The chosen answer is logged before it
    // is checked, so even rejected answers appear in the record.
    record.answer = popups ().next (record.answer);
    popups ().record (record);
    // An answer beyond the parameter's entries is no choice: the list stays as it was.
    if (!parameter || record.answer < 0 || Variant (record.answer) > parameter->getMax ())
        return false;
    parameter->setValue (Variant (record.answer), true);
    return true;
}

void PopupSelector::queueAnswer (int32 index)
{
    popups ().queue (index);
}

int32 PopupSelector::countPopups ()
{
    return popups ().count ();
}

bool PopupSelector::getPopup (int32 index, PopupRecord& record)
{
    return popups ().get (index, record);
}

void PopupSelector::clearPopups ()
{
    end ();
}

} // namespace Tyx::Gui
