// The text side of Variant: a Variant made from a String, its text form and the reverse, and the string
// comparison its ordering uses. Part of the framework base, so texts are reached through IString only.

#include "tyx/base/Variant.h"
#include "tyx/strings/String.h"
#include "tyx/TextLib.h"

namespace Tyx {

Variant::Variant (const String& s, bool share)
: string (s.getText ()),
  type (kString)
{
    if (share)
        this->share ();
}

bool Variant::toString (String& result) const
{
    result.clear ();
    switch (getType ())
    {
    case kInt:
        result.appendIntValue (lValue, -1);
        break;
    case kFloat:
        result.appendFloatValue (fValue, -1);
        break;
    case kString:
        result = String (string);
        break;
    case kObject:
    {
        static const String objectText (GetConstantString ("[OBJECT]"));
        result = objectText;
        break;
    }
    default:
        break;
    }
    return true;
}

Variant& Variant::fromString (const String& text)
{
    clear ();
    ParseVariantString (*this, text);
    // The parse borrows the text; this Variant keeps its own reference.
    share ();
    return *this;
}

namespace Detail {

int compareVariantStrings (IString* a, IString* b)
{
    if (a)
        return a->compare (b, 0);
    if (b)
        return b->isEmpty () ? 0 : -1;
    return 0;
}

} // namespace Detail
} // namespace Tyx
