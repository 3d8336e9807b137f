/*
 * Registers the model class, answers IItemModel before Object's interfaces, and clones by copying.
 */
#include "app/models/ItemModel.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (ItemModel, Object);

tresult ItemModel::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IItemModel> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

Object* ItemModel::clone () const
{
    return new ItemModel (*this);
}

} // namespace Tyx
