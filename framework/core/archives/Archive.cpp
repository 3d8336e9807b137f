#include "core/archives/Archive.h"

#include "core/attributes/AttributeQueue.h"
#include "core/attributes/Storage.h"
#include "core/streams/MemoryStream.h"
#include "core/streams/StreamWriting.h"

namespace Tyx {

Archive::Archive (IStream* stream, Attributes* context, const CString& name)
    : stream (stream), name (name)
{
    this->context.share (context);
}

Archive::~Archive () = default;

void Archive::setContext (Attributes* newContext)
{
    // Share first: the new context may be the one already held.
    context.share (newContext);
}

bool Archive::saveObject (const CString& rootName, const Object& object)
{
    AutoPtr<Attributes> list (new Attributes);
    if (!list)
        return false;
    // The object's entries go to a list of their own first, so that a failed save writes nothing.
    if (!object.save (Storage (*list, this)))
        return false;
    return saveAttributes (rootName, *list);
}

bool Archive::loadObject (const CString& rootName, Object& object)
{
    AutoPtr<Attributes> list (new Attributes);
    if (!list)
        return false;
    if (!loadAttributes (rootName, *list))
        return false;
    return object.load (Storage (*list, this));
}

const Attributes* Archive::getObjectState (const Object& object, AutoPtr<Attributes>& holder)
{
    if (object.isClass (Attributes::metaClass))
        return static_cast<const Attributes*> (&object);
    holder = makeAuto<Attributes> ();
    if (!holder || !object.save (Storage (*holder, this)))
        return nullptr;
    return holder;
}

const Object* Archive::getQueuedObject (const AttributeQueue& queue, int32 index)
{
    const Object* entry = queue.at (index);
    if (!entry || !entry->canCast (Attribute::metaClass))
        return nullptr;
    const Variant& value = static_cast<const Attribute*> (entry)->getValue ();
    return Object::unknownCast (value.getObject ());
}

bool Archive::writeDocument (MemoryStream& document)
{
    return stream && writeFully (*stream, document.getBuffer (), document.getSize ());
}

// Storage's questions to its archive: defined here because the attribute lists, where Storage lives, sit below
// the archives and include none of their headers.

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
