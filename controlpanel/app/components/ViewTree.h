#pragma once

namespace Tyx {
class IView;
}

namespace Veltaron {

/// Questions about a tree of views that the program does not hold itself: a view made with a page as its
/// controller cannot be held by that page (it holds its controller), so the page finds it again under a view
/// it does hold before it uses it.
class ViewTree
{
public:
    /// The wanted view is the root or lies anywhere below it; false when either is null.
    static bool holds (Tyx::IView* root, const Tyx::IView* wanted);
};

} // namespace Veltaron
