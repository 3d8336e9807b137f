#pragma once

namespace Tyx {

class IItemView;

/// The view link of an item model: keeps the attached item view (not retained; the view detaches before it
/// goes). Base is the model's interface part, usually AbstractItemModel.
template <class Base>
class ItemViewObserver : public Base
{
public:
    // IItemModel
    void attachView (IItemView* view) override { itemView = view; }
    void detachView (IItemView* view) override
    {
        if (view == itemView)
            itemView = nullptr;
    }

    IItemView* getItemView () const { return itemView; } ///< the attached view, or null

protected:
    IItemView* itemView = nullptr;
};

} // namespace Tyx
