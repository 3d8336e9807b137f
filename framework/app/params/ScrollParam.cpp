/*
 * Keeps an integer scroll position from 0 up to a maximum, together with a page size from which
 * the increment step is derived. Range and page-size changes signal only when the maximum changes
 * or the page size moves across 1.
 */
#include "app/params/ScrollParam.h"

#include "app/params/ParamMath.h"

namespace Tyx {

ScrollParam::ScrollParam (int32 maximum, const CString& name)
: IntParam (0, maximum, name)
{
}

tresult ScrollParam::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IScrollParameter> (this, iid, object))
        return kResultOk;
    return IntParam::queryInterface (iid, object);
}

void ScrollParam::setRange (int32 newMaximum, float newPageSize)
{
    if (newMaximum == maximum && newPageSize == pageSize)
        return;
    const bool maximumChanged = newMaximum != maximum;
    // Only a move across 1 counts here: 0.5 to 0.8 stays silent, while 0.8 to 1.5 signals.
    const bool pageCrossed = (pageSize > 1.f) != (newPageSize > 1.f);
    minimum = 0;
    maximum = newMaximum;
    pageSize = newPageSize;
    if (value > maximum)
        value = maximum;
    if (maximumChanged || pageCrossed)
        signalChanged ();
}

void ScrollParam::setPageSize (float newPageSize)
{
    if (newPageSize == pageSize)
        return;
    // Unlike setRange, only a change with both values above 1 stays silent, for example 1.5 to 2;
    // a change from 0.5 to 0.6 signals.
    const bool bothAboveOne = pageSize > 1.f && newPageSize > 1.f;
    pageSize = newPageSize;
    if (!bothAboveOne)
        signalChanged ();
}

int32 ScrollParam::getStepSize () const
{
    // a twelfth of the visible part, in single precision
    const float step = float (int64 (maximum) - minimum) * pageSize * 0.083333336f;
    // Example: maximum 1200 and page size 0.5 give 1200 * 0.5 / 12 = 50. A page size of 0 gives 0,
    // which is raised to 1.
    const int32 whole = ParamMath::truncateToInt32 (step);
    return whole < 1 ? 1 : whole;
}

void ScrollParam::increment ()
{
    // The sum is widened to 64 bits so it cannot overflow int32 before setValue receives it.
    setValue (Variant (int64 (value) + getStepSize ()), true);
}

void ScrollParam::decrement ()
{
    setValue (Variant (int64 (value) - getStepSize ()), true);
}

} // namespace Tyx
