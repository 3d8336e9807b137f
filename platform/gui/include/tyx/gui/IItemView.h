#pragma once

#include "tyx/app/gui/Point.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

class IDragHandler;

/// An item of an item view: {kind, value}: kind 0 a row number, 1 an object, 2 a tree item object.
struct ItemIndex
{
    uint16 kind = 0;
    int64 value = 0;
};

/// Walks items of an item view (its selection).
class IItemIterator : public IUnknown
{
public:
    virtual bool next (ItemIndex& item) = 0;     ///< the next item; false at the end

    static constexpr UIDBytes iid = uidFromText ("{a5e3c7d1-8f24-4b69-9e0a-3d6b1f7c2e84}");
};

/// The item view of a list or tree view (ViewBox::getItemView); its model is the program's.
class IItemView : public IUnknown
{
public:
    virtual void setItemModel (IUnknown* model) = 0;                ///< retained; null detaches
    virtual IUnknown* getItemModel () = 0;                          ///< borrowed
    virtual bool selectItem (const ItemIndex& item, bool state) = 0;
    virtual void invalidateItem (const ItemIndex& item) = 0;
    virtual bool removeItem (const ItemIndex& item) = 0;
    virtual bool findItem (ItemIndex& item, const Point& where) = 0;    ///< the item at a position
    virtual bool getFocusItem (ItemIndex& item) = 0;
    virtual IItemIterator* newSelectedItems () = 0;                 ///< a new iterator (count 1) over the selection
    virtual float getZoomFactor () = 0;
    /// A new item drag handler (count 1) of the mode (2 here) with a verifier (borrowed), or null.
    virtual IDragHandler* createDragHandler (int32 mode, IUnknown* verifier) = 0;

    static constexpr UIDBytes iid = uidFromText ("{2E0176F9-47D7-4046-9DDB-D5256C572FCF}");
};

} // namespace Tyx
