#pragma once

#include "tyx/gui/IItemView.h"
#include "tyx/base/Unknown.h"

#include <vector>

namespace Tyx::Gui {

/// Walks a copy of some items of an item view (its selection).
class ItemIndexIterator : public Unknown, public IItemIterator
{
public:
    explicit ItemIndexIterator (std::vector<ItemIndex> items) : items (std::move (items)) {}

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IItemIterator> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IItemIterator
    bool next (ItemIndex& item) override
    {
        if (position >= items.size ())
            return false;
        item = items[position++];
        return true;
    }

    /// The same item of a view: the same kind and value.
    static bool isSameItem (const ItemIndex& a, const ItemIndex& b) { return a.kind == b.kind && a.value == b.value; }

private:
    std::vector<ItemIndex> items;
    size_t position = 0;
};

} // namespace Tyx::Gui
