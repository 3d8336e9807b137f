/*
 * Implements the line list of GraphicsPath: lines are appended in call order and read back by
 * index with a bounds check.
 */
#include "graphics/GraphicsPath.h"

namespace Tyx::Gui {

tresult GraphicsPath::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IGraphicsPath> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void GraphicsPath::addLine (const Point& from, const Point& to)
{
    segments.emplace_back (from, to);
}

bool GraphicsPath::getLine (int32 index, Point& from, Point& to)
{
    // Negative and past-the-end indices return false and leave from and to untouched.
    if (index < 0 || index >= countLines ())
        return false;
    from = segments[static_cast<size_t> (index)].first;
    to = segments[static_cast<size_t> (index)].second;
    return true;
}

} // namespace Tyx::Gui
