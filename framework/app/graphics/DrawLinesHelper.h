#pragma once

#include "app/graphics/PolyPointHelper.h"

namespace Tyx {

/// Draws the collected points as one polyline per batch, with or without anti-aliasing.
class DrawLinesHelper : public PolyPointHelper
{
public:
    DrawLinesHelper (int32 capacity, const Pen& pen);      ///< anti-aliasing off

    void setAntiAlias (bool state) { antiAlias = state; }  ///< for the batches drawn from now on
    bool isAntiAlias () const { return antiAlias; }        ///< whether batches are drawn smoothed

protected:
    /// Sets the port's anti-aliasing bit as asked for the call and puts the mode back afterwards.
    void draw (IGraphics& graphics) override;

private:
    bool antiAlias = false;
};

} // namespace Tyx
