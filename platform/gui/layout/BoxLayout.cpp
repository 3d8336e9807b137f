/*
 * Lays a box layout's children end to end along its direction. setSize first records each child's
 * size and finds the child that should take the size change. It then lets the base resize, which
 * stretches children attached on both edges, and restores the recorded sizes. arrange then places
 * every child, giving the size difference to that one child. The arranging flag, shared by setSize
 * and arrange, stops arrange from running while children are being resized by either of them. A
 * change to the child list, or a child's resize, rearranges the children with no stretch.
 */
#include "layout/BoxLayout.h"

#include "tyx/gui/Events.h"
#include "tyx/gui/ViewAttributes.h"

#include <vector>

namespace Tyx::Gui {

bool BoxLayout::isHorizontal ()
{
    Variant style;
    getAttribute (style, kAttrStyle);
    // The direction is one bit of the style's first word, so a style with no attribute set reads
    // as vertical.
    return (StyleFlags::fromInt64 (style.getInt ()).common & kHorizontal) != 0;
}

void BoxLayout::setSize (const Rect& newSize, int32 flags)
{
    const Rect old = getSize ();
    const bool horizontal = isHorizontal ();
    // Growing a row from 300 to 340 wide gives 40; shrinking it gives a negative difference that
    // the stretched child absorbs.
    const int32 extra = horizontal ? newSize.getWidth () - old.getWidth () : newSize.getHeight () - old.getHeight ();
    const int32 both = horizontal ? (kAttachLeft | kAttachRight) : (kAttachTop | kAttachBottom);
    int32 stretched = -1;
    std::vector<Rect> before;
    for (int32 i = 0; i < count (); i++)
    {
        View* child = cast (getAt (i));
        before.push_back (child->getSize ());
        Variant mode;
        child->getAttribute (mode, kAttrSizeMode);
        // A later match overwrites an earlier one, so the last child attached on both edges takes
        // the change; -1 means none takes it.
        if ((mode.getInt () & both) == both)
            stretched = i;
    }
    // Set before the base resize, so any sendChildSized that the base's child resizing triggers
    // returns at arrange's guard instead of placing children at stretched sizes.
    arranging = true;
    View::setSize (newSize, flags);
    // The base stretched every child attached on both edges: they get their sizes back before the layout.
    for (int32 i = 0; i < count () && i < static_cast<int32> (before.size ()); i++)
        cast (getAt (i))->setSize (before[static_cast<size_t> (i)], 0);
    arranging = false;
    // Runs after the flag is cleared, because arrange returns at once while it is set.
    arrange (stretched, extra);
}

void BoxLayout::arrange (int32 stretched, int32 extra)
{
    // A child's setSize may report back through sendChildSized; this guard keeps that nested call
    // from starting a second pass.
    if (arranging)
        return;
    arranging = true;
    const bool horizontal = isHorizontal ();
    Variant spacingValue;
    // A missing "spacing" property gives no gap between children.
    const int32 spacing = getProperty (spacingValue, "spacing") ? static_cast<int32> (spacingValue.getInt ()) : 0;
    const Rect own = getSize ();
    int32 position = 0;
    for (int32 i = 0; i < count (); i++)
    {
        View* child = cast (getAt (i));
        Rect r = child->getSize ();
        Variant modeValue;
        child->getAttribute (modeValue, kAttrSizeMode);
        const int32 mode = static_cast<int32> (modeValue.getInt ());
        if (horizontal)
        {
            // Widths 100 and 50, spacing 10, the second child stretched with extra 40: the first
            // spans 0 to 100 and the second 110 to 200. With extra -80, the second child's width
            // clamps to 0.
            const int32 width = r.getWidth () + (i == stretched ? extra : 0);
            r.left = position;
            r.right = position + (width > 0 ? width : 0);
            // Only the cross axis is stretched here; the direction axis was set above.
            if ((mode & (kAttachTop | kAttachBottom)) == (kAttachTop | kAttachBottom))
            {
                r.top = 0;
                r.bottom = own.getHeight ();
            }
            // Spacing goes after every child, the last one included, but nothing reads the
            // position after the loop.
            position = r.right + spacing;
        }
        else
        {
            const int32 height = r.getHeight () + (i == stretched ? extra : 0);
            r.top = position;
            r.bottom = position + (height > 0 ? height : 0);
            if ((mode & (kAttachLeft | kAttachRight)) == (kAttachLeft | kAttachRight))
            {
                r.left = 0;
                r.right = own.getWidth ();
            }
            position = r.bottom + spacing;
        }
        child->setSize (r, 0);
    }
    arranging = false;
}

void BoxLayout::sendViewEvent (int32 code, int64 value, const Rect& rect)
{
    View::sendViewEvent (code, value, rect);
    if (code == kViewChildrenChanged)
        arrange (-1, 0);
}

void BoxLayout::sendChildSized (View* child, const Rect& childSize)
{
    View::sendChildSized (child, childSize);
    arrange (-1, 0);
}

} // namespace Tyx::Gui
