#pragma once

#include "app/params/Parameter.h"
#include "tyx/strings/String.h"

namespace Tyx {

/// A text parameter. Texts are compared with letter case; its range is 0..0, so its normalised value is 0.
class StringParam : public Parameter
{
    TYX_DECLARE_CLASS (StringParam, Parameter)

public:
    explicit StringParam (const CString& name = CString ());
    StringParam (const StringParam& other) = default;   ///< the base copy, the value and the default

    Object* clone () const override;

    // IParameter
    int32 getType () override { return kString; }
    Variant getValue () override { return Variant (value, true); }
    void setValue (const Variant& newValue, bool update) override;     ///< only a string value has an effect
    Variant getMax () override { return getMin (); }
    Variant getDefault () override { return Variant (defaultValue, true); }
    void setDefault (const Variant& newDefault) override;
    using Object::toString;                                 ///< an object's own text form
    void toString (String& text, const Variant& v) override;            ///< the current value, whatever is given
    void toString (String& text) override { toString (text, getValue ()); }
    void fromString (const String& text, bool update) override;

protected:
    String value;
    String defaultValue;
};

} // namespace Tyx
