/*
 * Appends lines to a borrowed String up to the limit, then one ellipsis; the count keeps growing,
 * so the ellipsis is written only on the call where count equals limit.
 */
#include "core/diagnostics/LineListBuilder.h"

namespace Tyx {

LineListBuilder::LineListBuilder (String& target)
: target (&target)
{}

void LineListBuilder::append (const String& line)
{
    // With limit 0 the first call skips this branch and writes a separator, then the ellipsis.
    if (count < limit)
    {
        if (count > 0)
            target->append (separator);
        target->append (line);
    }
    else if (count == limit)
    {
        target->append (separator);
        target->append (ellipsis);
    }
    count++;
}

} // namespace Tyx
