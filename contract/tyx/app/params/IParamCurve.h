#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// The mapping between a control's position (0..1) and a parameter's normalised value, and the scale ticks
/// that go with it. A parameter holds its curve; controls, scales and the remote position mapping call it.
class IParamCurve : public IUnknown
{
public:
    virtual double positionToValue (double position) = 0;                  ///< normalised value at a position
    virtual double valueToPosition (double value) = 0;                      ///< position of a normalised value
    virtual double applyDelta (double from, double to, double position) = 0;   ///< position moved by to - from
    virtual int32 countTicks (int32 level) = 0;                             ///< ticks at a level (1 = finest)
    virtual float getTickPosition (int32 level, int32 index) = 0;           ///< position (0..1) of a tick

    static constexpr UIDBytes iid = uidFromText ("{fcd72f78-6aa7-402f-9545-0fad3004d92c}");
};

} // namespace Tyx
