/*
 * Scrolls a view's first child by moving it to negative offsets. Two stored positions serve as the
 * axes: 0 is horizontal and 1 vertical. Any other axis index is refused or reads as 0.
 */
#include "layout/ScrollView.h"

#include <algorithm>

namespace Tyx::Gui {

tresult ScrollView::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IScrollView> (this, iid, object))
        return kResultOk;
    return View::queryInterface (iid, object);
}

int32 ScrollView::getScrollValue (int32 which)
{
    // Any axis other than 0 or 1 reads as 0.
    return which == 0 || which == 1 ? positions[which] : 0;
}

int32 ScrollView::getScrollMaximum (int32 which)
{
    IView* content = getAt (0);
    if (!content || (which != 0 && which != 1))
        return 0;
    const Rect inner = content->getSize ();
    const Rect own = getSize ();
    // Content 800 wide in a view 300 wide can scroll 500; content smaller than the view gives a
    // negative reach, clamped to 0.
    const int32 reach = which == 0 ? inner.getWidth () - own.getWidth () : inner.getHeight () - own.getHeight ();
    return std::max (reach, 0);
}

bool ScrollView::setScrollValue (int32 which, int32 value, bool update)
{
    if (which != 0 && which != 1)
        return false;
    // With a maximum of 500, 600 becomes 500 and -5 becomes 0; without content the maximum is 0,
    // so the position becomes 0.
    positions[which] = std::clamp (value, 0, getScrollMaximum (which));
    if (IView* content = getAt (0))
    {
        const Rect inner = content->getSize ();
        // Both axes are applied from the stored positions, so setting one axis keeps the other's
        // offset while the content keeps its size.
        content->setSize (Rect (-positions[0], -positions[1], -positions[0] + inner.getWidth (),
                                -positions[1] + inner.getHeight ()),
                          0);
    }
    if (update)
        invalidate (Rect (0, 0, getSize ().getWidth (), getSize ().getHeight ()));
    return true;
}

} // namespace Tyx::Gui
