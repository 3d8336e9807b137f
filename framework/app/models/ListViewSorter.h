#pragma once

#include "core/containers/ObjectArray.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

namespace Tyx {

/// One sort order of a ListViewModel that a column header selects: the column id it sorts by, a title, a
/// comparison of two rows and a direction.
class ListViewSorter : public Object
{
    TYX_DECLARE_CLASS (ListViewSorter, Object)

public:
    /// Compares two rows given as pointers to the row pointers (as qsort does): negative, zero or positive.
    using CompareFunction = ObjectArray::CompareFunction;

    ListViewSorter () = default;
    ListViewSorter (const CString& id, const String& title, CompareFunction compare);
    ListViewSorter (const ListViewSorter& other) = default; ///< all four fields

    const MutableCString& getID () const { return id; }                     ///< the column id it sorts by
    const String& getTitle () const { return title; }                       ///< the header's title
    CompareFunction getCompareFunction () const { return compareFunction; } ///< may be null
    bool isDescending () const { return descending; }                       ///< the order is reversed after sorting
    void setDescending (bool state) { descending = state; }                 ///< takes effect at the next sort

    /// Sorts the rows with the comparison (when there is one), then reverses them when descending.
    virtual void sort (ObjectArray& rows);

    bool toString (String& text, int32 flags = 0) const override; ///< the title
    Object* clone () const override;

private:
    MutableCString id;
    String title;
    CompareFunction compareFunction = nullptr;
    bool descending = false;
};

} // namespace Tyx
