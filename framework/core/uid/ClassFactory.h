#pragma once

#include "core/uid/IClassFactory.h"
#include "tyx/base/Unknown.h"

#include <vector>

namespace Tyx {

class ClassAttributeProvider;

/// The framework's table of creatable classes keyed by class UID: what a module offers so that its classes
/// can be created by identifier.
class ClassFactory : public Unknown, public IClassFactory
{
public:
    /// Makes a new object of the class (count 1) and answers it, or null.
    using CreateFunction = IUnknown* (*) (const UID& classID, void* userData);

    /// The process-wide factory: made by the first request, retained for every later one; the caller releases.
    static ClassFactory* getInstance ();

    ClassFactory () = default;
    ~ClassFactory () override;
    ClassFactory (const ClassFactory&) = delete;
    ClassFactory& operator= (const ClassFactory&) = delete;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    /// Adds a class (retaining the attribute list); false with a warning, keeping the earlier one, when a class
    /// with the same ID is there already.
    bool registerClass (const ClassDescription& description, CreateFunction create, void* userData = nullptr,
                        IAttributeList* attributes = nullptr);
    bool unregisterClass (const UID& classID);     ///< false for an unknown class
    bool unregisterAll ();

    void setFactoryInfo (const FactoryInfo& info) { factoryInfo = info; }
    void setAttributeProvider (ClassAttributeProvider* provider) { attributeProvider = provider; }   ///< not owned
    void setPublishFolder (bool state) { publishFolder = state; }          ///< sub-categories as "Class:Folder"
    void setPublishTranslatedNames (bool state) { publishTranslatedNames = state; }    ///< translated names too

    // IClassAllocator
    tresult createInstance (const UID& classID, const UID& interfaceID, void** object) override;

    // IClassFactory
    void getFactoryInfo (FactoryInfo& info) override { info = factoryInfo; }
    int32 countClasses () override { return static_cast<int32> (entries.size ()); }
    bool getClassDescription (ClassDescription& description, int32 index) override;
    bool getClassAttributes (IAttributeList& list, const UID& classID) override;

    static constexpr int32 kBucketCount = 256;

private:
    struct ClassEntry
    {
        ClassDescription description;
        CreateFunction create;
        void* userData;
        IAttributeList* attributes;     // retained
    };

    struct ClassHashEntry
    {
        UID classID;
        ClassEntry* entry;
    };

    bool publishFolder = false;
    bool publishTranslatedNames = false;
    ClassAttributeProvider* attributeProvider = nullptr;
    FactoryInfo factoryInfo;
    std::vector<ClassEntry*> entries;   // registration order; owned
    std::vector<ClassHashEntry> buckets[kBucketCount];

    static int32 bucketOf (const UID& classID);
    ClassEntry* lookup (const UID& classID) const;
    static void destroyEntry (ClassEntry* entry);
};

} // namespace Tyx
