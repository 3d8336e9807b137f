#pragma once

#include "app/models/AbstractItemModel.h"
#include "app/models/ItemViewObserver.h"
#include "core/objects/Object.h"

namespace Tyx {

/// The framework's ready base of item models: an object that answers IItemModel with the defaults of
/// AbstractItemModel and keeps the attached view, so that a model overrides only what it needs.
class ItemModel : public Object, public ItemViewObserver<AbstractItemModel>
{
    TYX_DECLARE_CLASS (ItemModel, Object)

public:
    ItemModel () = default;
    ItemModel (const ItemModel& other) = default; ///< refers to the same view

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    Object* clone () const override; ///< a new model on the same view
};

} // namespace Tyx
