/*
 * Holds a text value and a text default, and accepts only string variants. Texts are compared with
 * letter case, and the comparison result goes to applyChange together with the assignment.
 */
#include "app/params/StringParam.h"

namespace Tyx {

StringParam::StringParam (const CString& name)
: Parameter (name)
{
}

Object* StringParam::clone () const
{
    return new StringParam (*this);
}

void StringParam::setValue (const Variant& newValue, bool update)
{
    if (newValue.isString ())
        fromString (String (newValue.getString ()), update);
}

void StringParam::setDefault (const Variant& newDefault)
{
    newDefault.toString (defaultValue);
}

// The given variant is ignored, so the text is always the current value.
void StringParam::toString (String& text, const Variant&)
{
    text = value;
}

void StringParam::fromString (const String& text, bool update)
{
    applyChange (text.compare (value) != 0, update, [&] { value = text; });
}

} // namespace Tyx
