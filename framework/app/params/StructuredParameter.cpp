/*
 * Keeps an ordered list of IParameter pointers, takes one reference on each append and drops all
 * of them at destruction. Lookup by index walks the list from its head.
 */
#include "app/params/StructuredParameter.h"

#include "tyx/app/params/IParameter.h"

namespace Tyx {

StructuredParameter::~StructuredParameter ()
{
    for (auto* node = parameters.getHead (); node; node = node->next)
        node->item->release ();
}

tresult StructuredParameter::queryInterface (UIDRef iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    // A request for IUnknown also yields the IStructuredParameter view.
    if (iid == IUnknown::iid || iid == IStructuredParameter::iid)
    {
        *object = static_cast<IStructuredParameter*> (this);
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

IParameter* StructuredParameter::getParameter (int32 index)
{
    if (index < 0)
        return nullptr;
    // The index is counted down once per node, so an index at or past the count ends with null.
    for (auto* node = parameters.getHead (); node; node = node->next)
        if (index-- == 0)
            return node->item;
    return nullptr;
}

bool StructuredParameter::append (IParameter* parameter)
{
    if (!parameter || !parameters.append (parameter))
        return false;
    // The parameter is retained only after the list accepted it, so a failed append leaves the
    // caller's reference untouched.
    parameter->retain ();
    return true;
}

} // namespace Tyx
