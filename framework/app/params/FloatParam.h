#pragma once

#include "app/params/Parameter.h"

namespace Tyx {

/// A floating-point parameter. Values are kept with single precision (rounded before they are stored), and
/// one step moves the control position by 1 / precision through the curve.
class FloatParam : public Parameter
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
    Variant getValue () override { return Variant (value); }
    void setValue (const Variant& newValue, bool update) override;
    Variant getMin () override { return Variant (minimum); }
    Variant getMax () override { return Variant (maximum); }
    void setMin (const Variant& newMinimum) override;
    void setMax (const Variant& newMaximum) override;
    Variant getDefault () override { return Variant (defaultValue); }
    void setDefault (const Variant& newDefault) override { defaultValue = newDefault.asDouble (); }
    Variant makeValid (const Variant& newValue) override;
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
    double minimum;
    double maximum;
    double value;
    double defaultValue;
    int32 precision = kDefaultPrecision;

    /// The value rounded to single precision and brought into the range (the current value for a NaN).
    double validValue (const Variant& newValue);
    /// Moves the control position one step (a second one when the first rounds away), with update.
    void stepPosition (int32 direction);
};

} // namespace Tyx
