// The best-fitting Variant for a text read from a file or a script: an integer, a double, or the text.

#include "tyx/base/Variant.h"
#include "tyx/strings/String.h"
#include "tyx/TextLib.h"

#include <cmath>

namespace Tyx {

namespace {

enum class NumberKind
{
    None,
    Integer,
    Float
};

/// Digits with at most two signs and one point anywhere; an exponent letter or a point makes it a float.
NumberKind classify (const String& text)
{
    int32 signs = 0;
    int32 points = 0;
    bool isFloat = false;
    for (int32 i = 0, n = text.length (); i < n; i++)
    {
        uchar c = text.at (i);
        if (c >= '0' && c <= '9')
            continue;
        if (c == '+' || c == '-')
        {
            if (++signs > 2)
                return NumberKind::None;
        }
        else if (c == '.')
        {
            if (++points > 1)
                return NumberKind::None;
            isFloat = true;
        }
        else if (c == 'e' || c == 'E')
            isFloat = true;
        else
            return NumberKind::None;
    }
    return isFloat ? NumberKind::Float : NumberKind::Integer;
}

/// Whether the decimal reading (an optional sign, then digits up to the first other unit) leaves 64 bits.
/// Such texts stay texts: a stored value is never silently clamped.
bool integerOverflows (const String& text)
{
    int32 i = 0;
    int32 n = text.length ();
    bool negative = false;
    if (i < n && (text.at (i) == '+' || text.at (i) == '-'))
        negative = text.at (i++) == '-';
    const uint64 limit = negative ? uint64 (INT64_MAX) + 1 : uint64 (INT64_MAX);
    uint64 value = 0;
    for (; i < n && text.at (i) >= '0' && text.at (i) <= '9'; i++)
    {
        uint64 digit = static_cast<uint64> (text.at (i) - '0');
        if (value > (limit - digit) / 10)
            return true;
        value = value * 10 + digit;
    }
    return false;
}

} // namespace
} // namespace Tyx

using namespace Tyx;

tresult ParseVariantString (Variant& result, const String& text)
{
    result.clear ();
    switch (text.isEmpty () ? NumberKind::None : classify (text))
    {
    case NumberKind::Integer:
    {
        int64 value = 0;
        if (!integerOverflows (text) && text.getIntValue (value))
        {
            result = Variant (value);
            return kResultOk;
        }
        break;
    }
    case NumberKind::Float:
    {
        double value = 0.0;
        if (text.getFloatValue (value) && std::isfinite (value))
        {
            result = Variant (value);
            return kResultOk;
        }
        break;
    }
    case NumberKind::None:
        break;
    }
    // The text itself, borrowed: whoever keeps the Variant takes its own reference (Variant::fromString does).
    result = Variant (text.getText ());
    return kResultOk;
}
