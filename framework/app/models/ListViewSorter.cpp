/*
 * Implements a named sort order that sorts rows with an optional comparison and reverses them when
 * descending.
 */
#include "app/models/ListViewSorter.h"

#include <algorithm>

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (ListViewSorter, Object);

ListViewSorter::ListViewSorter (const CString& id, const String& title, CompareFunction compare)
: id (id), title (title), compareFunction (compare)
{}

void ListViewSorter::sort (ObjectArray& rows)
{
    // Without a comparison the rows keep their order, so descending only reverses the current
    // order.
    if (compareFunction)
        rows.sort (compareFunction);
    if (descending)
        std::reverse (rows.begin (), rows.end ());
}

bool ListViewSorter::toString (String& text, int32) const
{
    text = title;
    return true;
}

Object* ListViewSorter::clone () const
{
    return new ListViewSorter (*this);
}

} // namespace Tyx
