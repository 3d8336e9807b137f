/*
 * Implements class descriptors, the class registry, an iterator over that registry and a provider
 * of class attributes. A descriptor built as a static registers itself in the kernel's registry as
 * it is constructed, unless it is hidden. The registry keeps each descriptor twice: in a list in
 * registration order, and in one of 100 hash buckets keyed by its persistent-or-class name. Lookup
 * by name reads one bucket, while lookup by class ID scans the list. The iterator and the
 * attribute provider only read what the registry already holds.
 */
#include "core/objects/MetaClass.h"

#include "core/kernel/Kernel.h"
#include "core/objects/Object.h"
#include "core/attributes/IAttributeList.h"
#include "tyx/TextLib.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

#include <cstring>

namespace Tyx {

namespace {
char programModuleTag;      // its address stands for the program module
} // namespace

// Weak: the program defines its own (the bundle reference its module main stored); test programs that link
// only the core get this stand-in for the program.
extern "C" __attribute__ ((weak)) void* GetCurrentModuleRef ()
{
    return &programModuleTag;
}

//------------------------------------------------------------------------------------------------------------------
// AbstractTypeInfo
//------------------------------------------------------------------------------------------------------------------

UIDRef AbstractTypeInfo::getClassID ()
{
    // A function-local static, so the returned reference stays valid after the call returns.
    static constexpr UIDBytes nullID {};
    return nullID;
}

//------------------------------------------------------------------------------------------------------------------
// MetaClass
//------------------------------------------------------------------------------------------------------------------

MetaClass::MetaClass (const MetaClass* parent, const char* className, CreateFunction create,
                      const char* persistentName, bool hidden)
: parent (parent), create (create), className (className ? className : ""), persistentName (persistentName)
{
    // Static descriptors run this during static initialisation, so the kernel and its registry
    // must be reachable by then. Hidden descriptors are left out of both the list and the buckets,
    // so iteration, findType and findByClassID never see them.
    if (!hidden)
        Kernel::instance ().getClassRegistry ().registerClass (*this);
}

tresult MetaClass::queryInterface (UIDRef iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    // Each of the three identifiers gets the same ITypeInfo pointer, and no retain is needed
    // because retain does nothing on a descriptor.
    if (iid == ITypeInfo::iid || iid == ITypeInfo::iidAlternative || iid == IUnknown::iid)
    {
        *object = static_cast<ITypeInfo*> (this);
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

Object* MetaClass::createObject () const
{
    // The create function takes a non-const descriptor, hence the cast. An abstract class has no
    // create function and yields null.
    return create ? create (const_cast<MetaClass&> (*this)) : nullptr;
}

bool MetaClass::isSubclassOf (const MetaClass& type) const
{
    // Starts at this descriptor itself and follows parents until the root's null parent.
    // Descriptors are compared by address, not by name.
    for (const MetaClass* c = this; c; c = c->parent)
        if (c == &type)
            return true;
    return false;
}

const char* MetaClass::getClassAttributeName (int32 index) const
{
    return index >= 0 && index < attributeCount ? attributes[index].name : nullptr;
}

Variant MetaClass::getClassAttributeValue (int32 index) const
{
    if (index < 0 || index >= attributeCount)
        return Variant ();
    const ClassAttribute& attribute = attributes[index];
    // Text attributes become String Variants; every other kind is returned as an integer.
    if (attribute.kind == ClassAttribute::kText)
        return Variant (String (attribute.textValue), true);
    return Variant (attribute.intValue);
}

bool MetaClass::appendAttribute (const ClassAttribute& attribute)
{
    // Once the class holds 8 attributes, a ninth call returns false and leaves the array
    // unchanged.
    if (attributeCount >= kMaxClassAttributes)
        return false;
    attributes[attributeCount++] = attribute;
    return true;
}

bool MetaClass::addClassAttribute (const char* name, int64 value)
{
    // The fields go in the order kind, name, intValue, textValue. Only the pointers are stored, so
    // the name and text must stay valid as long as the descriptor.
    return appendAttribute ({ClassAttribute::kInteger, name, value, nullptr});
}

bool MetaClass::addClassAttribute (const char* name, const char* value)
{
    return appendAttribute ({ClassAttribute::kText, name, 0, value});
}

int32 MetaClass::getFlags ()
{
    // Flags are derived on each call: with stored flags 0, no create function and a property
    // table, the result is kAbstract | kScriptable.
    int32 result = flags;
    if (!create)
        result |= kAbstract;
    if (methodTable || propertyTable)
        result |= kScriptable;
    return result;
}

IUnknown* MetaClass::createInstance ()
{
    // The caller receives the new object's canonical IUnknown together with its initial reference.
    Object* object = createObject ();
    return object ? object->asUnknown () : nullptr;
}

//------------------------------------------------------------------------------------------------------------------
// MetaClassRegistry
//------------------------------------------------------------------------------------------------------------------

tresult MetaClassRegistry::queryInterface (UIDRef iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    if (iid == ITypeLibrary::iid || iid == IUnknown::iid)
    {
        *object = static_cast<ITypeLibrary*> (this);
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

int32 MetaClassRegistry::bucketOf (const char* key)
{
    // The hash is made unsigned before the modulo so that the bucket is always in 0..99; a hash of
    // -7 becomes 4294967289, which is bucket 89.
    return static_cast<int32> (static_cast<uint32> (HashCString (key)) % kBucketCount);
}

void MetaClassRegistry::registerClass (MetaClass& type)
{
    const char* key = type.getPersistentName ();
    // The key is stored as a pointer, not copied. A duplicate name lands after the earlier entry
    // in the same bucket, so findType keeps returning the earlier descriptor.
    classes.push_back (&type);
    buckets[bucketOf (key)].push_back ({key, &type});
}

MetaClass* MetaClassRegistry::findType (const char* name) const
{
    // A null name returns null before any hashing.
    if (!name)
        return nullptr;
    for (const Entry& entry : buckets[bucketOf (name)])
        if (std::strcmp (entry.key, name) == 0)
            return entry.type;
    return nullptr;
}

Object* MetaClassRegistry::createObject (const char* name) const
{
    MetaClass* type = findType (name);
    return type ? type->createObject () : nullptr;
}

MetaClass* MetaClassRegistry::findByClassID (const UIDBytes& classID) const
{
    // Descriptors whose ID is null are skipped, so a null query matches nothing. The first match
    // in registration order wins.
    for (MetaClass* type : classes)
        if (!type->getUID ().isNull () && type->getUID () == classID)
            return type;
    return nullptr;
}

Object* MetaClassRegistry::createObjectByClassID (const UIDBytes& classID) const
{
    MetaClass* type = findByClassID (classID);
    return type ? type->createObject () : nullptr;
}

MetaClass* MetaClassRegistry::getClass (int32 index) const
{
    return index >= 0 && index < countClasses () ? classes[static_cast<size_t> (index)] : nullptr;
}

void MetaClassRegistry::removeAll ()
{
    // Swapping with empty vectors frees their storage rather than just clearing them; the
    // descriptors themselves are not touched.
    std::vector<MetaClass*> ().swap (classes);
    for (auto& bucket : buckets)
        std::vector<Entry> ().swap (bucket);
}

IUnknownIterator* MetaClassRegistry::newTypeIterator ()
{
    // The caller owns the new iterator. It only borrows this registry, so the registry must
    // outlive it.
    return new MetaClassIterator (*this);
}

ITypeInfo* MetaClassRegistry::findTypeInfo (const char*)
{
    return nullptr;     // script hosts find types through the iterator
}

tresult MetaClassRegistry::collectProperties (IPropertyCollector& collector, ITypeInfo& type)
{
    // The table ends at the first row with a null name. Only this type's own rows are collected,
    // not its parents'.
    if (const MemberDefinition* row = type.getPropertyTable ())
        for (; row->name; row++)
            collector.addProperty ({row->name, "", 1});
    return kResultOk;
}

//------------------------------------------------------------------------------------------------------------------
// MetaClassIterator
//------------------------------------------------------------------------------------------------------------------

MetaClassIterator::MetaClassIterator (const MetaClassRegistry& registry)
: registry (registry)
{}

tresult MetaClassIterator::queryInterface (UIDRef iid, void** object)
{
    // Answers IUnknownIterator directly and leaves every other identifier to the Unknown base.
    if (object && answerInterface<IUnknownIterator> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

bool MetaClassIterator::done ()
{
    // Reads the current count on every call, so classes registered during a walk are still
    // reached.
    return position >= registry.countClasses ();
}

IUnknown* MetaClassIterator::nextUnknown ()
{
    // Past the end getClass returns null, and position stays where it is. The descriptor is
    // returned without a retain.
    MetaClass* type = registry.getClass (position);
    if (!type)
        return nullptr;
    position++;
    return static_cast<ITypeInfo*> (type);
}

//------------------------------------------------------------------------------------------------------------------
// KernelAttributeProvider
//------------------------------------------------------------------------------------------------------------------

bool KernelAttributeProvider::getClassAttributes (IAttributeList& list, const UID& classID)
{
    MetaClass* type = Kernel::instance ().getClassRegistry ().findByClassID (classID);
    // No class, or a class without attributes, gives false and leaves the list untouched.
    if (!type || type->countClassAttributes () == 0)
        return false;
    for (int32 i = 0; i < type->countClassAttributes (); i++)
        list.setAttribute (CString (type->getClassAttributeName (i)), type->getClassAttributeValue (i), 0);
    return true;
}

KernelAttributeProvider& KernelAttributeProvider::instance ()
{
    // Constructed on the first call and shared by every later caller.
    static KernelAttributeProvider provider;
    return provider;
}

} // namespace Tyx
