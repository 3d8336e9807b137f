/*
 * Gives the abstract Container its shared behaviour: it registers the script-visible methods and
 * the count property with the metaclass, answers interface queries, copies from another container,
 * forwards save and load to ContainerStorage, and dispatches script calls. Every element access
 * goes through the pure virtuals (newIterator, at, add, findEqual, count) that a concrete
 * container supplies. invokeMethod answers at, findEqual and newIterator and passes every other
 * call to Object. For newIterator it hands scripts a HoldingIterator, so the container stays
 * referenced while the walk lasts.
 */
#include "core/containers/Container.h"

#include "core/objects/Message.h"
#include "core/containers/ContainerStorage.h"
#include "tyx/strings/String.h"

namespace Tyx {

MetaClass Container::metaClass (&Object::metaClass, "Container", nullptr, nullptr, true);

namespace {
const MemberDefinition containerMethods[] = {
    {"at", "index", "Object"}, {"findEqual", "object_or_string", "Object"}, {"newIterator", "", "Iterator"}, {}};
const MemberDefinition containerProperties[] = {{"count", nullptr, nullptr}, {}};
// Evaluated during static initialization of this file to attach both tables to the metaclass; the
// stored bool itself is never read.
const bool containerTablesDefined = [] {
    Container::metaClass.defineClassMethods (containerMethods);
    Container::metaClass.defineClassProperties (containerProperties);
    return true;
}();
} // namespace

tresult Container::queryInterface (UIDRef iid, void** object)
{
    // Answers IContainer here; other interfaces, and a null out-pointer, fall through to Object.
    if (object && answerInterface<IContainer> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

IUnknownIterator* Container::createIterator ()
{
    // Passes on the reference that newIterator gives its result, so the caller owns the returned
    // iterator; null when newIterator returns null.
    return newIterator ();
}

void Container::setOwnsObjects (bool state)
{
    if (state)
        flags |= kOwnsObjects;
    else
        flags &= ~kOwnsObjects;
}

void Container::addFrom (const Container& other, int32 mode)
{
    if (&other == this)
        return;     // adding to what is being walked would never end
    AutoPtr<Iterator> iterator (other.newIterator ());
    if (!iterator)
        return;
    while (Object* object = iterator->next ())
    {
        switch (mode)
        {
        // A reference is taken before add so the container may keep it; if add refuses the object,
        // that reference is given back and the object's count is unchanged.
        case kAddShared:
            object->retain ();
            if (!add (object))
                object->release ();
            break;
        // A clone arrives with its own reference, which passes to the container; a refused clone
        // is released, and a null clone is skipped.
        case kAddClone:
            if (Object* copy = object->clone ())
                if (!add (copy))
                    copy->release ();
            break;
        // kAddPointer and any unknown mode add the bare pointer: no reference is taken, and a
        // refused add is ignored.
        default:
            add (object);
            break;
        }
    }
}

void Container::copyFrom (const Container& other)
{
    // Clones are added while this container's own flag still applies; the other's flag is taken
    // over only afterwards.
    addFrom (other, kAddClone);
    setOwnsObjects (other.ownsObjects ());
}

bool Container::save (const Storage& storage) const
{
    return ContainerStorage::save (*this, storage);
}

bool Container::load (const Storage& storage)
{
    return ContainerStorage::load (*this, storage);
}

bool Container::getProperty (Variant& value, const MemberID& id)
{
    // Only count is answered here; every other property name goes to Object.
    if (String (id.name) == "count")
    {
        value = Variant (count ());
        return true;
    }
    return Object::getProperty (value, id);
}

bool Container::invokeMethod (Variant& result, Message& call)
{
    if (call.is ("at"))
    {
        // A number that no index can be (NaN, 1e300) finds nothing; what is no number counts as 0.
        const Variant& argument = call.getArg (0);
        int32 index = 0;
        const bool number = argument.isInt () || argument.isFloat ();
        // Non-numbers leave index at 0, so a string argument asks for at (0); a negative number
        // such as -2 gives null without calling at.
        Object* object = (!number || argument.toInt32 (index)) && index >= 0 ? at (index) : nullptr;
        result = object ? Variant (static_cast<IObject*> (object)) : Variant ();
        return true;
    }
    if (call.is ("findEqual"))
    {
        result.clear ();
        const Variant& argument = call.getArg (0);
        // An object argument is matched by equality through findEqual; any other string argument
        // is compared with each element's toString text, and the first match wins.
        if (Object* object = Object::unknownCast (argument.getObject ()))
        {
            if (Object* found = findEqual (*object))
                result = Variant (static_cast<IObject*> (found));
        }
        else if (argument.isString ())
        {
            String wanted (argument.getString ());
            // An empty string matches nothing, not even an element whose text is empty.
            if (!wanted.isEmpty ())
            {
                AutoPtr<Iterator> iterator (newIterator ());
                while (Object* element = iterator ? iterator->next () : nullptr)
                {
                    String text;
                    if (element->toString (text) && text == wanted)
                    {
                        result = Variant (static_cast<IObject*> (element));
                        break;
                    }
                }
            }
        }
        return true;
    }
    if (call.is ("newIterator"))
    {
        result.clear ();
        if (Iterator* iterator = newIterator ())
        {
            // The HoldingIterator takes over the iterator's reference and retains this container;
            // if it cannot be created, the iterator's reference is dropped instead.
            if (HoldingIterator* holding = new HoldingIterator (this, iterator))
            {
                result = Variant (holding->asUnknown ());
                result.share ();
                // Drops the reference that new gave; from here on the iterator is kept by the
                // Variant after share ().
                holding->release ();
            }
            else
                iterator->release ();
        }
        return true;
    }
    // Any other method name goes to Object.
    return Object::invokeMethod (result, call);
}

} // namespace Tyx
