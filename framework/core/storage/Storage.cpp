#include "core/storage/Storage.h"

#include "core/storage/Archive.h"
#include "core/storage/Attributes.h"

namespace Tyx {

// Storages live on the stack for one save or load: nothing creates them by name.
MetaClass Storage::metaClass (&Object::metaClass, "Storage", nullptr, nullptr, true);

CString Storage::getArchiveName () const
{
    return archive ? archive->getName () : CString ();
}

IUnknown* Storage::getContextObject (const CString& id) const
{
    Attributes* context = archive ? archive->getContext () : nullptr;
    if (!context)
        return nullptr;
    // The value is a copy: a context entry that owns its object gives the copy a reference of its own, which
    // goes with the copy; the list keeps the object alive for the caller.
    Variant value;
    if (!context->getAttribute (value, id))
        return nullptr;
    return value.getObject ();
}

} // namespace Tyx
