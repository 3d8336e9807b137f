#pragma once

#include "core/containers/ObjectArray.h"

namespace Tyx {

class ItemList;
class ListItem;

/// A read-only, filtered view of one list's items, filled once at the first access: later changes of the
/// list are not seen.
class ItemListAccessor : public Object
{
    TYX_DECLARE_CLASS (ItemListAccessor, Object)

public:
    /// Bits of the filter.
    enum Filter : int32
    {
        kSelectedOnly = 0x1,
        kSkipHidden = 0x2
    };

    ItemListAccessor (ItemList* list, int32 filter);   ///< the list is not retained

    virtual bool accept (ListItem* item);           ///< by the filter

    bool isEmpty ();
    int32 count ();
    ListItem* at (int32 index);                     ///< borrowed; null outside the range
    int32 indexOf (const Object* object);           ///< -1 when absent
    int32 listIndexOf (int32 index);                ///< the item's index in the list; -1 outside the range
    const ObjectArray& getArray ();                 ///< the accepted items

private:
    ItemList* list;
    int32 filter;
    bool filled = false;
    ObjectArray items;      ///< does not own its elements

    void fill ();
};

} // namespace Tyx
