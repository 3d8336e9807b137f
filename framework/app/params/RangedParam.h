#pragma once

#include "app/params/ParamMath.h"
#include "app/params/Parameter.h"

#include <type_traits>

namespace Tyx {

/// What the integer and the floating-point kinds share: a value within a minimum and a maximum (the minimum wins
/// when they cross), a default, and the setters that keep the value inside the range. A NaN value or limit
/// changes nothing. T is int32 (values saturate at its range, doubles are truncated) or double (values are
/// rounded to single precision, limits kept as given).
template <typename T>
class RangedParam : public Parameter
{
public:
    /// Value and default start at the minimum.
    RangedParam (T minimum, T maximum, const CString& name)
    : Parameter (name), minimum (minimum), maximum (maximum), value (minimum), defaultValue (minimum)
    {}
    RangedParam (const RangedParam& other) = default;  ///< the base copy, range, value and default

    // IParameter
    Variant getValue () override { return Variant (value); }
    void setValue (const Variant& newValue, bool update) override
    {
        if (ParamMath::isNaN (newValue))
            return;
        const T v = validValue (newValue);
        applyChange (v != value, update, [&] { value = v; });
    }
    Variant getMin () override { return Variant (minimum); }
    Variant getMax () override { return Variant (maximum); }
    void setMin (const Variant& newMinimum) override
    {
        // A NaN limit would stop every comparison (or read as 0): ignored, as a NaN value is.
        if (ParamMath::isNaN (newMinimum))
            return;
        const T v = limitOf (newMinimum);
        if (v == minimum)
            return;
        minimum = v;
        if (value < minimum)
            setValue (Variant (value), false);
        else
            signalChanged ();
    }
    void setMax (const Variant& newMaximum) override
    {
        if (ParamMath::isNaN (newMaximum))
            return;
        const T v = limitOf (newMaximum);
        if (v == maximum)
            return;
        maximum = v;
        if (v < value)
            setValue (Variant (v), false);
        else
            signalChanged ();
    }
    Variant getDefault () override { return Variant (defaultValue); }
    void setDefault (const Variant& newDefault) override { defaultValue = limitOf (newDefault); }
    Variant makeValid (const Variant& newValue) override { return Variant (validValue (newValue)); }

protected:
    T minimum;
    T maximum;
    T value;
    T defaultValue;

    /// The value brought into the range (the current value for a NaN); lowered first, then raised, so a minimum
    /// above the maximum wins.
    T validValue (const Variant& newValue) const
    {
        if (ParamMath::isNaN (newValue))
            return value;
        T v = valueOf (newValue);
        if (v > maximum)
            v = maximum;
        if (v < minimum)
            v = minimum;
        return v;
    }

    /// A value as the kind stores it.
    static T valueOf (const Variant& v)
    {
        if constexpr (std::is_floating_point_v<T>)
            return ParamMath::toFloat (v.asDouble ());
        else
            return ParamMath::toInt32 (v);
    }
    /// A limit or a default as the kind stores it.
    static T limitOf (const Variant& v)
    {
        if constexpr (std::is_floating_point_v<T>)
            return v.asDouble ();
        else
            return ParamMath::toInt32 (v);
    }
};

} // namespace Tyx
