#pragma once

#include "app/params/Parameter.h"

namespace Tyx {

/// An integer parameter: a 32-bit value within a minimum and a maximum (the minimum wins when they cross).
class IntParam : public Parameter
{
    TYX_DECLARE_CLASS (IntParam, Parameter)

public:
    /// Value and default start at the minimum.
    IntParam (int32 minimum = 0, int32 maximum = 100, const CString& name = CString ());
    IntParam (const IntParam& other) = default;     ///< the base copy, range, value and default

    Object* clone () const override;

    // IParameter
    int32 getType () override { return kInteger; }
    Variant getValue () override { return Variant (value); }
    void setValue (const Variant& newValue, bool update) override;
    Variant getMin () override { return Variant (minimum); }
    Variant getMax () override { return Variant (maximum); }
    void setMin (const Variant& newMinimum) override;
    void setMax (const Variant& newMaximum) override;
    Variant getDefault () override { return Variant (defaultValue); }
    void setDefault (const Variant& newDefault) override;
    Variant makeValid (const Variant& newValue) override;
    int32 getPrecision () override;
    float valueToNormalized (const Variant& v) override;
    Variant normalizedToValue (float x) override;
    using Object::toString;                                 ///< an object's own text form
    void toString (String& text, const Variant& v) override;
    void toString (String& text) override { toString (text, getValue ()); }
    void fromString (const String& text, bool update) override;

protected:
    int32 minimum;
    int32 maximum;
    int32 value;
    int32 defaultValue;

    /// The value brought into the range as an integer (the current value for a NaN).
    int32 validValue (const Variant& newValue);
};

} // namespace Tyx
