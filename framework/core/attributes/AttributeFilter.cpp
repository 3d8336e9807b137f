#include "core/attributes/AttributeFilter.h"

#include "tyx/strings/CString.h"

namespace Tyx {

// The descriptor is made with the rest of the attribute family in Attributes.cpp.

tresult AttributeFilter::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IAttributeFilter> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

bool AttributeFilter::accepts (const CString& id)
{
    bool listed = false;
    for (int32 i = 0; i < rowCount && rows && !listed; i++)
        listed = rows[i] == id;
    return mode == kPassListed ? listed : !listed;
}

Object* AttributeFilter::clone () const
{
    return new AttributeFilter (rows, rowCount, mode);
}

} // namespace Tyx
