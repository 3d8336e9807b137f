/*
 * Declares the gradient object. Its stop list is kept sorted and unique by position by addStop,
 * and getStop reads it by index.
 */
#pragma once

#include "tyx/gui/IGradient.h"
#include "tyx/base/Unknown.h"

#include <vector>

namespace Tyx::Gui {

/// The graphics service's gradient: stops in position order (IGradient).
class Gradient : public Unknown, public IGradient
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IGradient
    void addStop (float position, const Color& color) override;
    int32 countStops () override { return static_cast<int32> (stops.size ()); }
    bool getStop (int32 index, float& position, Color& color) override;
    Color getColorAt (float position) override;

private:
    struct Stop
    {
        float position;
        Color color;
    };
    // Sorted by ascending position, with each position present once.
    std::vector<Stop> stops;
};

} // namespace Tyx::Gui
