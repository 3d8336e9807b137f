#pragma once

#include "tyx/app/gui/Rect.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

/// A figure of straight lines that a graphics port strokes with a pen or fills with a brush.
class IGraphicsPath : public IUnknown
{
public:
    virtual void addLine (const Point& from, const Point& to) = 0;     ///< a line of the figure
    virtual void closeFigure () = 0;                                    ///< the last point joins the first
    virtual int32 countLines () = 0;                                    ///< the lines added
    virtual bool getLine (int32 index, Point& from, Point& to) = 0;     ///< false outside 0..count-1
    virtual bool isClosed () = 0;                                       ///< closeFigure was called

    static constexpr UIDBytes iid = uidFromText ("{5d0f3b1e-6a42-4c7e-9f21-83b7e4c0a915}");
};

} // namespace Tyx
