#pragma once

#include "core/objects/Object.h"
#include "tyx/app/params/IParamCurve.h"

namespace Tyx {

/// The base of parameter curves: no scale ticks, and a delta applied with clamping. Subclasses give the two
/// mappings. Curves are never created by class name.
class ParamCurve : public Object, public IParamCurve
{
    TYX_DECLARE_CLASS (ParamCurve, Object)

public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IParamCurve
    double applyDelta (double from, double to, double position) override;     ///< clamped to 0..1
    int32 countTicks (int32) override { return 0; }
    float getTickPosition (int32, int32) override { return 0.f; }
};

/// Fine at the bottom: the value is the square of the position.
class ConcaveCurve : public ParamCurve
{
    TYX_DECLARE_CLASS (ConcaveCurve, ParamCurve)

public:
    Object* clone () const override { return new ConcaveCurve; }

    // IParamCurve
    double positionToValue (double position) override { return position * position; }
    double valueToPosition (double value) override;                             ///< value to the power 0.5
};

/// Fine at the top: the mirror image of the concave curve.
class ConvexCurve : public ParamCurve
{
    TYX_DECLARE_CLASS (ConvexCurve, ParamCurve)

public:
    Object* clone () const override { return new ConvexCurve; }

    // IParamCurve
    double positionToValue (double position) override { return 1.0 - (1.0 - position) * (1.0 - position); }
    double valueToPosition (double value) override;                             ///< 1 - (1 - value) to the power 0.5
};

/// The identity, with evenly spaced ticks at the finest level.
class StraightCurve : public ParamCurve
{
    TYX_DECLARE_CLASS (StraightCurve, ParamCurve)

public:
    StraightCurve () = default;
    StraightCurve (const StraightCurve& other) = default;

    Object* clone () const override { return new StraightCurve (*this); }

    // IParamCurve
    double positionToValue (double position) override { return position; }
    double valueToPosition (double value) override { return value; }
    int32 countTicks (int32 level) override { return level <= 1 ? count : 0; }
    float getTickPosition (int32 level, int32 index) override;

private:
    float start = 0.f;
    float scale = 1.f;
    int32 count = 2;
};

} // namespace Tyx
