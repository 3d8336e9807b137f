/*
 * Stops mouse events over the bare parts of a background view while passing those over its
 * children to UserControl. Each handler asks findChildAt, which walks the children from the top
 * one down and returns the first visible one whose frame holds the point.
 */
#include "controlpanel/app/shared/BackgroundControl.h"

#include "tyx/gui/Events.h"
#include "tyx/gui/IView.h"

namespace Devices {

TYX_DEFINE_CLASS_HIDDEN (BackgroundControl, Tyx::UserControl);

BackgroundControl::BackgroundControl (const Tyx::Rect& size) : UserControl (size) {}

Tyx::IView* BackgroundControl::findChildAt (const Tyx::Point& where) const
{
    if (!view)
        return nullptr;
    Tyx::IViewChildren& children = view->getChildren ();
    // The last child lies on top.
    for (Tyx::int32 i = children.count () - 1; i >= 0; i--)
    {
        Tyx::IView* child = children.getAt (i);
        if (!child || !Tyx::ViewBox (child).isVisible ())
            continue;
        const Tyx::Rect size = child->getSize ();
        // Half-open test: a point on a child's right or bottom edge lies outside that child.
        if (where.x >= size.left && where.x < size.right && where.y >= size.top && where.y < size.bottom)
            return child;
    }
    return nullptr;
}

bool BackgroundControl::onMouseDown (Tyx::MouseEvent& event)
{
    // Without a child, true marks the event handled; the move, enter and wheel handlers below
    // follow the same rule.
    return findChildAt (event.where) ? UserControl::onMouseDown (event) : true;
}

bool BackgroundControl::onMouseMove (Tyx::MouseEvent& event)
{
    return findChildAt (event.where) ? UserControl::onMouseMove (event) : true;
}

bool BackgroundControl::onMouseEnter (Tyx::MouseEvent& event)
{
    return findChildAt (event.where) ? UserControl::onMouseEnter (event) : true;
}

bool BackgroundControl::onMouseWheel (Tyx::MouseEvent& event)
{
    return findChildAt (event.where) ? UserControl::onMouseWheel (event) : true;
}

} // namespace Devices
