/*
 * flush appends the characters gathered in buffer to target, then sets count to 0 so collecting
 * can go on.
 */
#include "tyx/streams/StringCollector.h"

#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

namespace Tyx {

void StringCollector::flush ()
{
    if (count > 0)
        target.appendChars (buffer, count);
    count = 0;
}

void CStringCollector::flush ()
{
    if (count > 0)
        target.append (buffer, count);
    count = 0;
}

} // namespace Tyx
