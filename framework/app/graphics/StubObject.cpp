/*
 * Hands the identity and reference count of a stub to the outer object that aggregates it.
 * queryOwnInterface, retainOwn and releaseOwn reach the stub's own count instead, which keeps the
 * stub alive on its own.
 */
#include "app/graphics/StubObject.h"

namespace Tyx {

StubObject::StubObject (IUnknown* innerObject, IUnknown* outerObject) : outer (outerObject)
{
    inner.share (innerObject);
}

StubObject::~StubObject () = default;

tresult StubObject::queryInterface (UIDRef iid, void** object)
{
    if (outer)
        return outer->queryInterface (iid, object);
    if (object)
        *object = nullptr;
    return kNoInterface;
}

uint32 StubObject::retain ()
{
    // Without an outer object nothing is counted and 1 is answered, so the stub's lifetime rests
    // on its own count alone.
    return outer ? outer->retain () : 1;
}

uint32 StubObject::release ()
{
    return outer ? outer->release () : 1;
}

tresult StubObject::queryOwnInterface (UIDRef iid, void** object)
{
    // A null out-pointer is refused before anything is retained.
    if (!object)
        return kInvalidArgument;
    // Not through Unknown::queryInterface: its retain would be the delegating one.
    if (iid == IUnknown::iid)
    {
        Unknown::retain ();
        *object = static_cast<Unknown*> (this);
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

} // namespace Tyx
