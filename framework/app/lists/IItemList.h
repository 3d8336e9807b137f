#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IListItem;
class IRecognizer;
class IUnknownList;

/// An ordered list of items with a selection, as other objects see it. It signals "selectionChanged" (the
/// item, or null) and "orderChanged" (the moved items, the item they went behind) to its observers.
class IItemList : public IUnknown
{
public:
    virtual int32 countItems () = 0;
    virtual IListItem* getItem (int32 index) = 0;              ///< borrowed; null outside 0..count-1
    virtual IListItem* findItem (IRecognizer* recognizer) = 0; ///< the first item it accepts (borrowed), or null
    virtual int32 indexOf (IUnknown* item) = 0;                ///< -1 for anything that is no item of this list
    virtual int32 countSelected () = 0;
    /// Sets the item's selection (null: none), first clearing every other item when exclusive; always signals.
    virtual void select (IUnknown* item, bool state, bool exclusive) = 0;
    /// Puts the items (of this list) directly behind `after` (null: at the front) and signals "orderChanged".
    virtual void moveItems (IUnknownList* items, IUnknown* after) = 0;

    static constexpr UIDBytes iid = uidFromText ("{B7DCAFAD-EEEA-4FA8-B15F-DD3D7A734511}");
};

} // namespace Tyx
