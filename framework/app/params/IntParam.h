#pragma once

#include "app/params/RangedParam.h"

namespace Tyx {

/// An integer parameter: a 32-bit value within a minimum and a maximum (the minimum wins when they cross).
class IntParam : public RangedParam<int32>
{
    TYX_DECLARE_CLASS (IntParam, Parameter)

public:
    /// Value and default start at the minimum.
    IntParam (int32 minimum = 0, int32 maximum = 100, const CString& name = CString ());
    IntParam (const IntParam& other) = default;     ///< the base copy, range, value and default

    Object* clone () const override;

    // IParameter
    int32 getType () override { return kInteger; }
    int32 getPrecision () override;
    float valueToNormalized (const Variant& v) override;
    Variant normalizedToValue (float x) override;
    using Object::toString;                                 ///< an object's own text form
    void toString (String& text, const Variant& v) override;
    void toString (String& text) override { toString (text, getValue ()); }
    void fromString (const String& text, bool update) override;
};

} // namespace Tyx
