#pragma once

#include "tyx/gui/IGraphicsPath.h"
#include "tyx/base/Unknown.h"

#include <vector>

namespace Tyx::Gui {

/// A path of straight lines, kept as given; the recording port writes them into its record.
class GraphicsPath : public Unknown, public IGraphicsPath
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IGraphicsPath
    void addLine (const Point& from, const Point& to) override;
    void closeFigure () override { closed = true; }
    int32 countLines () override { return static_cast<int32> (segments.size ()); }
    bool getLine (int32 index, Point& from, Point& to) override;
    bool isClosed () override { return closed; }

private:
    std::vector<std::pair<Point, Point>> segments;
    bool closed = false;
};

} // namespace Tyx::Gui
