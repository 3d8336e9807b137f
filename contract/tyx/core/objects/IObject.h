#pragma once

// The interfaces of the object model: what other modules (script hosts, the signal handler, archives) see of a
// framework object and of its class descriptor.

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IMessage;
class IObserver;
class ITypeInfo;
class Message;
class Variant;

/// Identifies a class for castTo: the address of a static text of that class, unique per class.
using TypeKey = const char*;

/// The name argument of getProperty and setProperty: one zero-terminated 8-bit text, borrowed.
struct MemberID
{
    constexpr MemberID (const char* name = "") : name (name ? name : "") {}

    const char* name;       ///< never null
};

/// One row of a class's script table: {method name, argument description, result type} for methods,
/// {property name, null, null} for properties. A table ends with a row whose name is null.
struct MemberDefinition
{
    const char* name;
    const char* arguments;
    const char* resultType;
};

/// A property as collectProperties hands it to a script host.
struct PropertyDefinition
{
    const char* name;
    const char* type;       ///< empty: the type is not described
    int32 flags;
};

/// Reaches the framework object behind any of its interfaces without adding a reference.
class IObjectCast : public IUnknown
{
public:
    virtual void* castTo (TypeKey key) = 0;     ///< the object when key names one of its classes, else null

    static constexpr UIDBytes iid = uidFromText ("{96314a11-726a-4d00-82a9-e710c7dff928}");
};

/// Something that can be observed; the outside signal handler keeps the observer lists.
class ISubject : public IUnknown
{
public:
    virtual void addObserver (IObserver* observer) = 0;
    virtual void removeObserver (IObserver* observer) = 0;
    virtual void signal (IMessage& message) = 0;        ///< every observer is notified before this returns
    virtual void deferSignal (IMessage& message) = 0;   ///< observers are notified on a later turn of the loop

    static constexpr UIDBytes iid = uidFromText ("{defb56d5-495e-4f17-9d52-fad48b2fc871}");
};

/// Receives the messages of the subjects it observes and the messages posted to it.
class IObserver : public IUnknown
{
public:
    virtual void notify (ISubject* subject, IMessage& message) = 0;

    static constexpr UIDBytes iid = uidFromText ("{fbb66ab6-cdf0-4e39-8e8e-0cb99f062c46}");
};

/// Hands the names of an object's properties to a script host (getPropertyNames).
class IPropertyNameCollector : public IUnknown
{
public:
    virtual void addPropertyName (const char* name) = 0;

    static constexpr UIDBytes iid = uidFromText ("{9adf21f6-044c-48f3-8a59-524f080d9fc0}");
};

/// Hands the property descriptions of a type to a script host (collectProperties).
class IPropertyCollector : public IUnknown
{
public:
    virtual void addProperty (const PropertyDefinition& property) = 0;

    static constexpr UIDBytes iid = uidFromText ("{50d99cdf-cf5b-4ea6-b716-c2252b10d525}");
};

/// The scripting face of a framework object: its type, properties by name and methods by name.
class IObject : public IUnknown
{
public:
    virtual ITypeInfo& getTypeInfo () = 0;
    virtual bool getProperty (Variant& value, const MemberID& id) = 0;          ///< false for an unknown name
    virtual bool setProperty (const MemberID& id, const Variant& value) = 0;    ///< false for an unknown name
    virtual bool getPropertyNames (IPropertyNameCollector& collector) = 0;     ///< true when a name was handed
    virtual bool invokeMethod (Variant& result, Message& call) = 0;             ///< false for an unknown method

    static constexpr UIDBytes iid = uidFromText ("{2e726012-522c-4108-9862-0cd571795249}");
};

/// The description of a class: its parent, name, identifier, script tables, and creation.
class ITypeInfo : public IUnknown
{
public:
    /// Bits of getFlags.
    enum Flags : int32
    {
        kAbstract = 1 << 0,         ///< no create function
        kScriptable = 1 << 1        ///< has a method or a property table
    };

    virtual ITypeInfo* getParentType () = 0;                ///< null for the root class
    virtual int32 getFlags () = 0;
    virtual const char* getClassName () = 0;                ///< the persistent name when there is one
    virtual UIDRef getClassID () = 0;                       ///< the null UID unless defined
    virtual const MemberDefinition* getMethodTable () = 0;  ///< null or a table ended by a null name
    virtual const MemberDefinition* getPropertyTable () = 0;
    virtual void* getModuleReference () = 0;                ///< the module that holds the class
    virtual IUnknown* createInstance () = 0;                ///< a new object (count 1) or null

    static constexpr UIDBytes iid = uidFromText ("{7988774a-59c5-47b0-b839-949c78383ae6}");
    static constexpr UIDBytes iidAlternative = uidFromText ("{aa0ad2d0-65da-4d7e-b063-6d298fb3da4b}");   ///< answered too
};

/// Walks a sequence of objects.
class IUnknownIterator : public IUnknown
{
public:
    virtual bool done () = 0;
    virtual IUnknown* nextUnknown () = 0;       ///< the current element (no reference added), then moves on; null at the end

    static constexpr UIDBytes iid = uidFromText ("{cec32585-7e3f-44a2-bd59-d1d8ccb2587d}");
};

/// A library of types that a script host can enumerate.
class ITypeLibrary : public IUnknown
{
public:
    virtual const char* getLibraryName () = 0;
    virtual IUnknownIterator* newTypeIterator () = 0;                   ///< a new iterator (count 1) over its types
    virtual ITypeInfo* findTypeInfo (const char* name) = 0;             ///< reserved for script hosts; may answer null
    virtual tresult collectProperties (IPropertyCollector& collector, ITypeInfo& type) = 0;

    static constexpr UIDBytes iid = uidFromText ("{25ca4b07-72b2-46d9-a59f-c5b398b4c3bf}");
};

} // namespace Tyx
