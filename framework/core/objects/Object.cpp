/*
 * Implements the root framework object: answering interface queries, class identity through its
 * descriptor, and default behaviour for persistence and scripting that does nothing. Observation
 * calls are forwarded to the process's signal handler with the object as subject or observer, and
 * they do nothing when no handler exists. unknownCast leads from any interface back to the Object
 * by asking for IObjectCast and then calling castTo with the Object type key.
 */
#include "core/objects/Object.h"

#include "tyx/base/Variant.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

#include <cstdint>

namespace Tyx {

// The root descriptor: it has no parent, and it is registered under "Object" during static
// initialisation.
MetaClass Object::metaClass (nullptr, "Object", &Object::createNewObject);

Object* Object::createNewObject (MetaClass&)
{
    return new Object;
}

Object::~Object () = default;

tresult Object::queryInterface (UIDRef iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    if (iid == IObjectCast::iid)
    {
        // no reference: casting to the object behind an interface must not change its count
        *object = static_cast<IObjectCast*> (this);
        return kResultOk;
    }
    if (iid == IUnknown::iid)
    {
        // IUnknown is always answered through the ISubject part, so every route to the object
        // yields one identity pointer. This answer carries a reference.
        ISubject* canonical = this;
        canonical->retain ();
        *object = canonical;
        return kResultOk;
    }
    if (answerInterface<ISubject> (this, iid, object) || answerInterface<IObserver> (this, iid, object)
        || answerInterface<IObject> (this, iid, object))
        return kResultOk;
    *object = nullptr;
    return kNoInterface;
}

const MetaClass& Object::myClass () const
{
    return metaClass;
}

bool Object::isClass (const MetaClass& type) const
{
    // Only this exact descriptor matches; derived classes supply their own copy through
    // TYX_DECLARE_CLASS.
    return &type == &metaClass;
}

bool Object::canCast (const MetaClass& type) const
{
    return metaClass.isSubclassOf (type);
}

Object* Object::clone () const
{
    return new Object;
}

void Object::addObserver (IObserver* observer)
{
    if (ISignalHandler* handler = GetSignalHandler ())
        handler->addObserver (this, observer);
}

void Object::removeObserver (IObserver* observer)
{
    if (ISignalHandler* handler = GetSignalHandler ())
        handler->removeObserver (this, observer);
}

void Object::signal (IMessage& message)
{
    if (ISignalHandler* handler = GetSignalHandler ())
        handler->signal (this, message);
}

void Object::deferSignal (IMessage& message)
{
    if (ISignalHandler* handler = GetSignalHandler ())
        handler->deferSignal (this, message);
}

void Object::signalChanged ()
{
    if (ISignalHandler* handler = GetSignalHandler ())
        handler->announceChange (this);
}

void Object::detachSignals ()
{
    if (ISignalHandler* handler = GetSignalHandler ())
    {
        // The object is dropped both as a subject and as an observer, so no delivery reaches it in
        // either role.
        handler->forgetSubject (this);
        handler->forgetObserver (this);
    }
}

void Object::notify (ISubject*, IMessage&) {}

bool Object::equals (const Object& other) const
{
    return this == &other;
}

int32 Object::compare (const Object& other) const
{
    if (this == &other)
        return 0;
    // Orders by address: when the other object lies at a lower address, the result is 1.
    return &other < this ? 1 : -1;
}

bool Object::load (const Storage&)
{
    return true;
}

bool Object::save (const Storage&) const
{
    return true;
}

bool Object::toString (String&, int32) const
{
    return false;
}

int32 Object::getHashCode (int32 size) const
{
    if (size <= 0)
        return 0;
    const uint32 address = static_cast<uint32> (reinterpret_cast<std::uintptr_t> (this));
    // Drops the low 6 address bits, keeps the next 25 and reduces them modulo size; address 0x1040
    // gives 65, which for size 10 is bucket 5.
    return static_cast<int32> (((address >> 6) & 0x1FFFFFF) % static_cast<uint32> (size));
}

void* Object::castTo (TypeKey key)
{
    // Returns this object only when the key equals the Object key; any other key yields null.
    return key == typeKey ? this : nullptr;
}

ITypeInfo& Object::getTypeInfo ()
{
    return const_cast<MetaClass&> (myClass ());
}

bool Object::getProperty (Variant&, const MemberID&)
{
    return false;
}

bool Object::setProperty (const MemberID&, const Variant&)
{
    return false;
}

bool Object::getPropertyNames (IPropertyNameCollector& collector)
{
    bool handed = false;
    // Walks from this class up through its parents, adding each table's names class-first. The
    // result is false when no table has a row.
    for (const MetaClass* type = &myClass (); type; type = type->getParent ())
        if (const MemberDefinition* row = const_cast<MetaClass*> (type)->getPropertyTable ())
            for (; row->name; row++)
            {
                collector.addPropertyName (row->name);
                handed = true;
            }
    return handed;
}

bool Object::invokeMethod (Variant&, Message&)
{
    return false;
}

Object* Object::fromVariant (const Variant& value)
{
    return value.isObject () ? unknownCast (value.getObject ()) : nullptr;
}

Variant Object::toVariant (Object* object)
{
    return Variant (object ? object->asUnknown () : nullptr);
}

Object* Object::unknownCast (IUnknown* unknown)
{
    if (!unknown)
        return nullptr;
    void* found = nullptr;
    // If the query fails or yields null, there is no framework object behind the interface.
    if (unknown->queryInterface (IObjectCast::iid, &found) != kResultOk || !found)
        return nullptr;
    return static_cast<Object*> (static_cast<IObjectCast*> (found)->castTo (typeKey));
}

} // namespace Tyx
