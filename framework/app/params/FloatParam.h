#pragma once

#include "app/params/RangedParam.h"

namespace Tyx {

/// A floating-point parameter. Values are kept with single precision (rounded before they are stored), and
/// one step moves the control position by 1 / precision through the curve.
class FloatParam : public RangedParam<double>
{
    TYX_DECLARE_CLASS (FloatParam, Parameter)

public:
    static constexpr int32 kDefaultPrecision = 100;

    /// Value and default start at the minimum.
    FloatParam (double minimum = 0.0, double maximum = 100.0, const CString& name = CString ());
    FloatParam (const FloatParam& other) = default;     ///< the base copy, range, value, default and precision

    Object* clone () const override;

    // IParameter
    int32 getType () override { return kFloat; }
    int32 getPrecision () override { return precision; }
    bool setPrecision (int32 steps) override;
    void increment () override { stepPosition (1); }
    void decrement () override { stepPosition (-1); }
    float valueToNormalized (const Variant& v) override;
    Variant normalizedToValue (float x) override;
    using Object::toString;                                 ///< an object's own text form
    void toString (String& text, const Variant& v) override;
    void toString (String& text) override { toString (text, getValue ()); }
    void fromString (const String& text, bool update) override;

protected:
    int32 precision = kDefaultPrecision;

    /// Moves the control position one step (a second one when the first rounds away), with update.
    void stepPosition (int32 direction);
};

} // namespace Tyx
