#pragma once

#include "tyx/system/IPlugInManager.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tyx {

/// Hash of a UID for the lookup tables: the two 64-bit halves mixed.
struct UIDHash
{
    size_t operator() (const UIDBytes& uid) const;
};

/// A class description with texts of its own.
struct PlugInClassRecord
{
    UIDBytes classID;
    std::string name;
    std::string category;
    std::string subCategory;
    std::string description;
    int32 flags = 0;

    explicit PlugInClassRecord (const PlugInClassInfo& info);
    void describe (PlugInClassInfo& info) const;            ///< points info's texts at this record's
};

/// The module's registry of creatable classes and of the stub classes of interfaces.
class PlugInManager : public Unknown, public IPlugInManager
{
public:
    PlugInManager () = default;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IPlugInManager
    tresult createInstance (UIDRef classID, UIDRef iid, void** object) override;
    tresult createInstanceByName (const char* className, UIDRef iid, void** object) override;
    void releaseInstance (IUnknown* object) override;
    IPlugInClassList* getClassesOfCategory (const char* category) override;
    tresult registerClass (const PlugInClassInfo& info, PlugInCreateFunction create, void* userData) override;
    tresult unregisterClass (UIDRef classID) override;
    bool getClassInfo (UIDRef classID, PlugInClassInfo& info) override;
    tresult registerStubClass (UIDRef iid, const char* name, StubCreateFunction create) override;
    tresult unregisterStubClass (UIDRef iid) override;
    tresult createStub (UIDRef iid, IUnknown* inner, IUnknown* outer, void** object) override;
    void terminate () override;
    void notifyShutdown () override { shuttingDown.store (true); }
    bool isShuttingDown () override { return shuttingDown.load (); }
    tresult setClassAttribute (UIDRef classID, const char* name, const char* value) override;
    bool getClassAttribute (UIDRef classID, const char* name, String& value) override;
    tresult setModuleVendor (UIDRef classID, const char* vendor) override;
    bool getModuleVendor (UIDRef classID, String& vendor) override;

private:
    struct ClassEntry
    {
        PlugInClassRecord record;
        PlugInCreateFunction create;
        void* userData;
        std::vector<std::pair<std::string, std::string>> attributes;    ///< name, text; in the order set
        std::string moduleVendor;                                       ///< empty: none recorded
    };

    struct StubEntry
    {
        std::string name;
        StubCreateFunction create;
    };

    std::mutex lock;                                                    ///< guards the tables
    std::atomic<bool> shuttingDown {false};                             ///< the program's shut-down notice
    std::vector<std::unique_ptr<ClassEntry>> classes;                   ///< registration order
    std::unordered_map<UIDBytes, ClassEntry*, UIDHash> classesByID;
    std::unordered_map<UIDBytes, StubEntry, UIDHash> stubs;

    /// Calls a factory outside the lock and answers its object as iid.
    static tresult createFrom (PlugInCreateFunction create, void* userData, UIDRef classID, UIDRef iid, void** object);
};

} // namespace Tyx
