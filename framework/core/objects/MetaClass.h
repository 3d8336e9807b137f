#pragma once

#include "tyx/core/objects/IObject.h"
#include "core/uid/UID.h"
#include "tyx/base/Unknown.h"

#include <vector>

namespace Tyx {

class IAttributeList;
class Object;
class Variant;

extern "C" {
/// The program's module reference: what type infos answer as the module of the program's classes.
__attribute__ ((visibility ("default"))) void* GetCurrentModuleRef ();
}

/// ITypeInfo with the answers of a plain class: no flags, no identifier, no script tables, not creatable.
class AbstractTypeInfo : public ITypeInfo
{
public:
    // ITypeInfo
    int32 getFlags () override { return 0; }
    UIDRef getClassID () override;
    const MemberDefinition* getMethodTable () override { return nullptr; }
    const MemberDefinition* getPropertyTable () override { return nullptr; }
    void* getModuleReference () override { return GetCurrentModuleRef (); }
    IUnknown* createInstance () override { return nullptr; }
};

/// The static descriptor of a framework class: parent, names, create function, script tables, category,
/// class identifier and class attributes. Unless hidden, it registers itself by name in the kernel's class
/// registry when constructed. It is never reference counted.
class MetaClass final : public AbstractTypeInfo
{
public:
    using CreateFunction = Object* (*) (MetaClass&);

    static constexpr int32 kMaxClassAttributes = 8;

    /// A class attribute: an integer or a text under a name.
    struct ClassAttribute
    {
        enum Kind : int32
        {
            kInteger = 0,
            kText = 1
        };

        int32 kind = kInteger;
        const char* name = nullptr;
        int64 intValue = 0;
        const char* textValue = nullptr;
    };

    /// Stores the fields; registers the descriptor unless hidden.
    MetaClass (const MetaClass* parent, const char* className, CreateFunction create,
               const char* persistentName = nullptr, bool hidden = false);
    MetaClass (const MetaClass&) = delete;
    MetaClass& operator= (const MetaClass&) = delete;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return 1; }
    uint32 release () override { return 1; }

    /// A new object (count 1) from the create function; null for an abstract class.
    Object* createObject () const;
    bool operator== (const MetaClass& other) const { return this == &other; }
    /// This descriptor is `type` or one of its parents.
    bool isSubclassOf (const MetaClass& type) const;
    /// The name the class is registered and archived under: the persistent name, else the class name.
    const char* getPersistentName () const { return persistentName ? persistentName : className; }
    const char* getRawClassName () const { return className; }     ///< the class name even when a persistent one is set
    const char* getCategory () const { return category; }           ///< null unless defined
    const MetaClass* getParent () const { return parent; }
    CreateFunction getCreateFunction () const { return create; }
    const UID& getUID () const { return classID; }

    int32 countClassAttributes () const { return attributeCount; }
    const char* getClassAttributeName (int32 index) const;          ///< null outside 0..count-1
    /// The value: an integer Variant, or a string Variant holding its own String; empty outside 0..count-1.
    Variant getClassAttributeValue (int32 index) const;

    // Set by a source file's static initialiser after the descriptor is made.
    void defineClassMethods (const MemberDefinition* table) { methodTable = table; }
    void defineClassProperties (const MemberDefinition* table) { propertyTable = table; }
    void defineClassID (const UIDBytes& uid) { classID = uid; }
    void defineClassCategory (const char* text) { category = text; }
    void defineClassFlags (int32 value) { flags = value; }
    /// Appends a class attribute; false (nothing stored) when the class already has 8.
    bool addClassAttribute (const char* name, int64 value);
    bool addClassAttribute (const char* name, const char* value);

    // ITypeInfo
    ITypeInfo* getParentType () override { return const_cast<MetaClass*> (parent); }
    int32 getFlags () override;
    const char* getClassName () override { return getPersistentName (); }
    UIDRef getClassID () override { return classID; }
    const MemberDefinition* getMethodTable () override { return methodTable; }
    const MemberDefinition* getPropertyTable () override { return propertyTable; }
    IUnknown* createInstance () override;

private:
    const MetaClass* parent;
    CreateFunction create;
    const char* className;
    const char* persistentName;
    const MemberDefinition* methodTable = nullptr;
    const MemberDefinition* propertyTable = nullptr;
    const char* category = nullptr;
    UID classID;
    int32 flags = 0;
    ClassAttribute attributes[kMaxClassAttributes];
    int32 attributeCount = 0;

    bool appendAttribute (const ClassAttribute& attribute);
};

/// The class registry: every non-hidden descriptor by its persistent-or-class name, in registration order.
/// The kernel holds the program's one registry; it is not reference counted.
class MetaClassRegistry : public ITypeLibrary
{
public:
    static constexpr int32 kBucketCount = 100;

    MetaClassRegistry () = default;
    MetaClassRegistry (const MetaClassRegistry&) = delete;
    MetaClassRegistry& operator= (const MetaClassRegistry&) = delete;
    virtual ~MetaClassRegistry () = default;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return 1; }
    uint32 release () override { return 1; }

    /// Appends the descriptor; a second class under an existing name is kept but never found by name.
    void registerClass (MetaClass& type);
    /// The descriptor registered first under the name (case-sensitive), or null.
    MetaClass* findType (const char* name) const;
    /// A new object of the class registered under the name, or null.
    Object* createObject (const char* name) const;
    /// The first descriptor, in registration order, with that (non-null) class ID, or null.
    MetaClass* findByClassID (const UIDBytes& classID) const;
    Object* createObjectByClassID (const UIDBytes& classID) const;     ///< a new object or null

    int32 countClasses () const { return static_cast<int32> (classes.size ()); }
    MetaClass* getClass (int32 index) const;                            ///< in registration order; null outside
    /// Forgets every class; no lookup by name is possible afterwards.
    void removeAll ();

    // ITypeLibrary
    const char* getLibraryName () override { return "Native Classes"; }
    IUnknownIterator* newTypeIterator () override;
    ITypeInfo* findTypeInfo (const char* name) override;
    tresult collectProperties (IPropertyCollector& collector, ITypeInfo& type) override;

private:
    struct Entry
    {
        const char* key;
        MetaClass* type;
    };

    std::vector<MetaClass*> classes;
    std::vector<Entry> buckets[kBucketCount];

    static int32 bucketOf (const char* key);
};

/// Walks the descriptors of a registry in registration order.
class MetaClassIterator : public Unknown, public IUnknownIterator
{
public:
    explicit MetaClassIterator (const MetaClassRegistry& registry);    ///< borrows the registry

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IUnknownIterator
    bool done () override;
    IUnknown* nextUnknown () override;      ///< the descriptor as its ITypeInfo

private:
    const MetaClassRegistry& registry;
    int32 position = 0;
};

/// Hands the class attributes of a class, by class ID, to an attribute list.
class ClassAttributeProvider
{
public:
    virtual ~ClassAttributeProvider () = default;
    virtual bool getClassAttributes (IAttributeList& list, const UID& classID) = 0;
};

/// The class attributes of the descriptors in the kernel's registry.
class KernelAttributeProvider : public ClassAttributeProvider
{
public:
    /// Sets each class attribute of the class with that ID into the list; false without a class or attributes.
    bool getClassAttributes (IAttributeList& list, const UID& classID) override;

    static KernelAttributeProvider& instance ();    ///< the one static provider
};

} // namespace Tyx
