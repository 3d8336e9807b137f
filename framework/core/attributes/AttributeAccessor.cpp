/*
 * Thin typed access to the borrowed list: strings are read only when the stored value is a string,
 * and writes share the value with the list.
 */
#include "core/attributes/AttributeAccessor.h"

namespace Tyx {

String AttributeAccessor::getString (const CString& key) const
{
    Variant value;
    String text;
    // A number or object under the key yields empty text, not its printed form.
    if (list.getAttribute (value, key) && value.isString ())
        value.toString (text);
    return text;
}

void AttributeAccessor::setString (const CString& key, const String& text)
{
    list.setAttribute (key, Variant (text, true), IAttributeList::kShare);
}

void AttributeAccessor::set (const CString& key, const Variant& value)
{
    list.setAttribute (key, value, IAttributeList::kShare);
}

} // namespace Tyx
