/*
 * Implements the module's object list and its iterator. add holds each object either by sharing it
 * (a new reference) or by adopting the caller's reference. contains and remove match entries by
 * pointer or by canonical IUnknown. createIterator hands the iterator its own copy of the entries,
 * so the list may change while a walk is under way.
 */
#include "trees/UnknownArray.h"

#include <algorithm>

namespace Tyx::Gui {

tresult UnknownArray::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IUnknownList> (this, iid, object) || answerInterface<IContainer> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

IUnknownIterator* UnknownArray::createIterator ()
{
    return new UnknownArrayIterator (items);
}

bool UnknownArray::isSameObject (IUnknown* a, IUnknown* b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    UnknownPtr<IUnknown> canonicalA (a);
    UnknownPtr<IUnknown> canonicalB (b);
    // Without the non-null check, two objects that both give a null canonical pointer would
    // compare equal and match.
    return canonicalA.get () && canonicalA.get () == canonicalB.get ();
}

bool UnknownArray::contains (IUnknown* object)
{
    return std::any_of (items.begin (), items.end (),
                        [object] (const AutoPtr<IUnknown>& item) { return isSameObject (item.get (), object); });
}

bool UnknownArray::add (IUnknown* object, bool share)
{
    if (!object)
        return false;
    // When share is false the list takes over the caller's reference; a null object is refused
    // before either path is taken.
    AutoPtr<IUnknown> held;
    if (share)
        held.share (object);
    else
        held = adopt (object);
    items.push_back (std::move (held));
    return true;
}

bool UnknownArray::remove (IUnknown* object)
{
    auto found = std::find_if (items.begin (), items.end (),
                               [object] (const AutoPtr<IUnknown>& item) { return isSameObject (item.get (), object); });
    if (found == items.end ())
        return false;
    // The list's reference passes back to the caller.
    static_cast<void> (found->detach ());
    // Erasing after detach leaves the object's count as it was. Since find_if stops at the first
    // match, only the first matching entry goes.
    items.erase (found);
    return true;
}

tresult UnknownArrayIterator::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IUnknownIterator> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

} // namespace Tyx::Gui
