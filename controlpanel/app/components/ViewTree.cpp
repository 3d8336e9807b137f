/*
 * Depth-first search that answers whether a view is the given root or lies anywhere in the subtree
 * below it.
 */
#include "controlpanel/app/components/ViewTree.h"

#include "tyx/gui/IView.h"

namespace Veltaron {

bool ViewTree::holds (Tyx::IView* root, const Tyx::IView* wanted)
{
    if (!root || !wanted)
        return false;
    if (root == wanted)
        return true;
    Tyx::IViewChildren& children = root->getChildren ();
    // The first child subtree that holds it ends the walk.
    for (Tyx::int32 i = 0; i < children.count (); i++)
        if (holds (children.getAt (i), wanted))
            return true;
    return false;
}

} // namespace Veltaron
