#pragma once

#include "app/graphics/PolyPointHelper.h"

namespace Tyx {

/// Draws the collected points as one curve per batch with a fixed tension.
class DrawCurveHelper : public PolyPointHelper
{
public:
    DrawCurveHelper (int32 capacity, const Pen& pen, float tension);

    float getTension () const { return tension; }  ///< handed to every curve call

protected:
    void draw (IGraphics& graphics) override;      ///< leaves the port's mode alone

private:
    float tension;
};

} // namespace Tyx
