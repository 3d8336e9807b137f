#pragma once

#include "tyx/base/Unknown.h"

namespace Tyx {
class String;
}

namespace Tyx {

/// What the plug-in manager knows of a class. The texts are UTF-8; null reads as empty.
struct PlugInClassInfo
{
    UIDBytes classID;                       ///< the key of creation; never the null UID for a registered class
    const char* name = nullptr;             ///< unique by convention ("Tyx:ProgressDialog"); creation by name takes the first
    const char* category = nullptr;         ///< "BrowserExtension", "GUI", ...
    const char* subCategory = nullptr;
    const char* description = nullptr;
    int32 flags = 0;                        ///< kept and reported, not interpreted
};

/// Makes a new object of a registered class: a new reference, or null when it cannot.
using PlugInCreateFunction = IUnknown* (*) (UIDRef classID, void* userData);

/// Makes a stub that gives a script object (inner) the interface a stub class stands for; the stub hands
/// IUnknown to outer when outer is not null. A new reference, or null.
using StubCreateFunction = IUnknown* (*) (IUnknown* inner, IUnknown* outer);

/// A snapshot of class descriptions; its texts live as long as the list.
class IPlugInClassList : public IUnknown
{
public:
    virtual int32 countClasses () = 0;                                  ///< the number of descriptions
    virtual bool getClassInfo (int32 index, PlugInClassInfo& info) = 0; ///< false outside 0..count-1

    static constexpr UIDBytes iid = uidFromText ("{6e1f2b8c-3a47-4d90-b5c1-7d82e4f09a36}");
};

/// The in-process registry of creatable classes: class UID to factory, found by UID, name or category.
/// Other modules register their classes at start and the program creates them by UID. Thread-safe.
class IPlugInManager : public IUnknown
{
public:
    /// A new object of the class, answered as the interface iid; a null class ID stands for iid itself (the
    /// interface's default class). kClassNotRegistered when no class or its factory made nothing,
    /// kNoInterface when the object lacks the interface; object is null on every failure.
    virtual tresult createInstance (UIDRef classID, UIDRef iid, void** object) = 0;
    /// The same for the first class registered under that name.
    virtual tresult createInstanceByName (const char* className, UIDRef iid, void** object) = 0;
    /// Gives back an object that createInstance made; null is ignored.
    virtual void releaseInstance (IUnknown* object) = 0;
    /// A new list (count 1) of the classes of a category in registration order; a null category lists all.
    virtual IPlugInClassList* getClassesOfCategory (const char* category) = 0;

    /// Registers a class; its texts are copied. kResultFalse when the class ID is taken (the first stays),
    /// kInvalidArgument for a null class ID or factory.
    virtual tresult registerClass (const PlugInClassInfo& info, PlugInCreateFunction create, void* userData) = 0;
    /// kResultFalse when the class is not registered.
    virtual tresult unregisterClass (UIDRef classID) = 0;
    /// Fills info with the class's description (texts valid until the class is unregistered); false when unknown.
    virtual bool getClassInfo (UIDRef classID, PlugInClassInfo& info) = 0;

    /// Registers the stub class of an interface; kResultFalse when the interface has one already.
    virtual tresult registerStubClass (UIDRef iid, const char* name, StubCreateFunction create) = 0;
    /// kResultFalse when the interface has no stub class.
    virtual tresult unregisterStubClass (UIDRef iid) = 0;
    /// A stub for the interface around inner, answered as iid; kClassNotRegistered without a stub class.
    virtual tresult createStub (UIDRef iid, IUnknown* inner, IUnknown* outer, void** object) = 0;

    /// Shut-down: forgets every class and stub class. Later registrations start a new registry.
    virtual void terminate () = 0;
    /// The program is shutting down: objects that keep work for later (caches, pooled helpers) should not
    /// start any. The registry stays as it is; terminate clears the notice.
    virtual void notifyShutdown () = 0;
    /// Whether the shut-down notice came (and no terminate since).
    virtual bool isShuttingDown () = 0;

    /// Sets a text attribute of a registered class ("Class:Vendor", ...); the texts are copied. kResultFalse
    /// when the class is not registered, kInvalidArgument for a null name or value.
    virtual tresult setClassAttribute (UIDRef classID, const char* name, const char* value) = 0;
    /// The class attribute's text (UTF-8) into value; false when the class or the attribute is unknown.
    virtual bool getClassAttribute (UIDRef classID, const char* name, String& value) = 0;
    /// Records the vendor of the module that registered a class (the module says so after registering it).
    /// kResultFalse when the class is not registered.
    virtual tresult setModuleVendor (UIDRef classID, const char* vendor) = 0;
    /// The vendor of the module that registered the class; false when the class is unknown or none was recorded.
    virtual bool getModuleVendor (UIDRef classID, String& vendor) = 0;

    static constexpr UIDBytes iid = uidFromText ("{a83d51c2-0f6e-4b27-9c14-e5b7302d8f61}");
};

} // namespace Tyx
