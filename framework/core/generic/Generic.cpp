/*
 * Implements Generic, a reference-counted tree node. It owns its children through an ObjectArray
 * made on the first insertion and keeps a plain back pointer to its parent. Insertion requires a
 * child without a parent and then sets the back pointer; removal and destruction clear it. A
 * scriptable "find" method resolves paths through lookupChild.
 */
#include "core/generic/Generic.h"

#include "core/containers/ObjectArray.h"
#include "core/objects/Message.h"

namespace Tyx {

TYX_DEFINE_CLASS (Generic, Object);

namespace {
// Registers "find", which takes a path and answers an Object, with Generic's meta class during
// static initialisation. The flag only exists to run the lambda.
const MemberDefinition genericMethods[] = {{"find", "path", "Object"}, {}};
const bool genericTablesDefined = [] {
    Generic::metaClass.defineClassMethods (genericMethods);
    return true;
}();
} // namespace

Generic::Generic (const String& name)
: name (name)
{}

Generic::Generic (const Generic& other)
: Object (other), AbstractGeneric (), name (other.name)
{
    if (!other.children)
        return;
    // Children whose clone fails are skipped. A clone that is no Generic, or that cannot be added,
    // is released.
    for (Object* element : *static_cast<const Vector<Object*>*> (other.children))
    {
        Object* copy = element->clone ();
        if (!copy)
            continue;
        if (!copy->canCast (Generic::metaClass) || !addChild (static_cast<Generic*> (copy)))
            copy->release ();
    }
}

Generic::~Generic ()
{
    if (children)
    {
        // A child that someone else keeps alive must not point to a freed parent.
        for (Object* element : *static_cast<Vector<Object*>*> (children))
            static_cast<Generic*> (element)->parent = nullptr;
        children->release ();
    }
}

tresult Generic::queryInterface (UIDRef iid, void** object)
{
    if (object && iid == IGeneric::iid)
    {
        // Retained through the AbstractGeneric base, whose retain forwards to Object's count, and
        // handed out as that base's IGeneric.
        AbstractGeneric* self = this;
        self->retain ();
        *object = static_cast<IGeneric*> (self);
        return kResultOk;
    }
    return Object::queryInterface (iid, object);
}

Object* Generic::clone () const
{
    return new Generic (*this);
}

Iterator* Generic::newIterator () const
{
    return children ? children->newIterator () : nullptr;
}

bool Generic::makeChildren ()
{
    if (children)
        return true;
    children = new ObjectArray (10);
    if (!children)
        return false;
    // The array owns its elements, so each added child's reference now belongs to it.
    children->setOwnsObjects (true);
    return true;
}

bool Generic::addChild (Generic* child)
{
    // The cheap checks run before makeChildren, so a rejected child never creates the array.
    if (!child || child->parent || child == this || !makeChildren () || !children->add (child))
        return false;
    child->parent = this;
    return true;
}

bool Generic::insertChild (int32 index, Generic* child)
{
    // Without children, countChildren is 0, so only index 0 is valid. With 3 children, index 3
    // appends and index 4 is rejected before anything changes.
    if (!child || child->parent || child == this || index < 0 || index > countChildren () || !makeChildren ()
        || !children->insertAt (index, child))
        return false;
    child->parent = this;
    return true;
}

bool Generic::removeChild (Generic* child)
{
    if (!children || !child || !children->remove (child))
        return false;
    child->parent = nullptr;
    return true;
}

void Generic::removeAll ()
{
    if (!children)
        return;
    // Back pointers are cleared before the array drops its elements, so a child kept alive
    // elsewhere sees no parent.
    for (Object* element : *static_cast<Vector<Object*>*> (children))
        static_cast<Generic*> (element)->parent = nullptr;
    children->removeAll ();
}

Generic* Generic::findChildByName (const String& wanted) const
{
    if (children)
        for (Object* element : *static_cast<const Vector<Object*>*> (children))
            if (static_cast<Generic*> (element)->name == wanted)
                return static_cast<Generic*> (element);
    return nullptr;
}

Generic* Generic::findChildByClass (const MetaClass& type) const
{
    if (children)
        for (Object* element : *static_cast<const Vector<Object*>*> (children))
            if (element->canCast (type))
                return static_cast<Generic*> (element);
    return nullptr;
}

const UID& Generic::getUID ()
{
    // The UID is generated on first request and stays fixed afterwards. A copy starts with a null
    // one.
    if (uid.isNull ())
        uid.generate ();
    return uid;
}

IGeneric* Generic::getRoot ()
{
    Generic* node = this;
    while (node->parent)
        node = node->parent;
    return node;
}

int32 Generic::countChildren ()
{
    return children ? children->count () : 0;
}

IGeneric* Generic::getChild (int32 index)
{
    Object* element = children ? children->at (index) : nullptr;
    return element ? static_cast<Generic*> (element) : nullptr;
}

bool Generic::invokeMethod (Variant& result, Message& call)
{
    if (call.is ("find"))
    {
        const Variant& argument = call.getArg (0);
        // A non-string argument becomes the empty path, which lookupChild answers with null. The
        // result is then an empty Variant, and the call still counts as handled.
        String path = argument.isString () ? String (argument.getString ()) : String ();
        IGeneric* found = lookupChild (path);
        result = found ? Variant (static_cast<IUnknown*> (found)) : Variant ();
        return true;
    }
    return Object::invokeMethod (result, call);
}

} // namespace Tyx
