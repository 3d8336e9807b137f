/*
 * Implements the formatter base and two wrappers that transform a number before passing it to an
 * inner formatter. Both scan only through the inner formatter's own scan and then rewrite the
 * value it produced, inverting the print mapping.
 */
#include "core/formatters/Formatter.h"

namespace Tyx {

tresult Formatter::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IFormatter> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

bool Formatter::scan (Variant& /*value*/, const String& /*text*/)
{
    return false;
}

namespace Format {

//------------------------------------------------------------------------------------------------------------
// LinearFormatter

LinearFormatter::LinearFormatter (IFormatter* inner, double factor, double offset)
: inner (inner), factor (factor), offset (offset)
{}

bool LinearFormatter::print (String& text, const Variant& value)
{
    return inner && inner->print (text, Variant (toNumber (value) * factor + offset));
}

bool LinearFormatter::scan (Variant& value, const String& text)
{
    if (!inner || !inner->scan (value, text))
        return false;
    // Example: with factor 100 and offset 0, 0.25 prints as 25; when the inner scan yields 25, the
    // value becomes 25 / 100 = 0.25.
    value = Variant (factor == 0 ? 0.0 : (toNumber (value) - offset) / factor);
    return true;
}

//------------------------------------------------------------------------------------------------------------
// BipolarFormatter

BipolarFormatter::BipolarFormatter (IFormatter* inner)
: inner (inner)
{}

bool BipolarFormatter::print (String& text, const Variant& value)
{
    return inner && inner->print (text, Variant (2.0 * toNumber (value) - 1.0));
}

bool BipolarFormatter::scan (Variant& value, const String& text)
{
    if (!inner || !inner->scan (value, text))
        return false;
    // Example: a scanned −0.5 gives 0.25, while a scanned 3 gives 2, which is clamped to 1.
    double normalized = toNumber (value) * 0.5 + 0.5;
    // A NaN fails both comparisons; it is no position, so it becomes the lower end.
    if (!(normalized >= 0.0))
        normalized = 0.0;
    else if (normalized > 1.0)
        normalized = 1.0;
    value = Variant (normalized);
    return true;
}

} // namespace Format
} // namespace Tyx
