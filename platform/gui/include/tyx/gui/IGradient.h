#pragma once

#include "tyx/app/gui/Color.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

/// A colour gradient of the graphics service (IGraphicsHelper::createGradient): colour stops at positions 0..1,
/// kept in position order; colours between two stops are mixed linearly, channel by channel.
class IGradient : public IUnknown
{
public:
    /// Adds a stop; the position is clamped to 0..1. A stop at a position already held replaces its colour.
    virtual void addStop (float position, const Color& color) = 0;
    virtual int32 countStops () = 0;
    virtual bool getStop (int32 index, float& position, Color& color) = 0;   ///< false outside 0..count-1
    /// The colour at a position (clamped to 0..1): the nearest stop's outside the stops, transparent black
    /// without stops.
    virtual Color getColorAt (float position) = 0;

    static constexpr UIDBytes iid = uidFromText ("{2d8b5f14-c07a-4e39-a6d1-95f3e08c7b62}");
};

} // namespace Tyx
