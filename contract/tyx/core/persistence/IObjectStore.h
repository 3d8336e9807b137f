#pragma once

// The outside object store and what it sees of the objects it keeps. The framework's data store makes the store
// by class ID through the plug-in manager; the system module implements it. Class descriptors reach the store as
// ITypeInfo (name, parent, createInstance), query trees as IExpression.

#include "tyx/base/Variant.h"

namespace Tyx {
class IMutableArray;
class ITypeInfo;
class IUnknownIterator;
class IUrl;
class String;
} // namespace Tyx

namespace Tyx::Persistence {

class IExpression;
class IPersistentObject;

/// The members of one stored object, as the store hands them to storeMembers and restoreMembers. A plain
/// interface: it lives only for the call it is handed to.
class IObjectState
{
public:
    virtual void set (const char* name, const Variant& value) = 0;        ///< a member's value (copied)
    virtual void setString (const char* name, const String& text) = 0;    ///< a member's text (copied)
    virtual void setBinary (const char* name, const void* data, int32 size) = 0;   ///< bytes kept as a memory stream
    virtual Variant get (const char* name) = 0;     ///< the member's value (a held reference); empty when absent

protected:
    ~IObjectState () = default;
};

/// The store's side of a stored object: the object tells it when it goes.
class IStoreReference : public IUnknown
{
public:
    /// The object is being destroyed; nothing of it may be called any more.
    virtual void objectGone (IPersistentObject* object) = 0;

    static constexpr UIDBytes iid = uidFromText ("{5C0D7A14-3E6B-4F28-9A51-8B2E64D1C907}");
};

/// How the object store reaches a stored object.
class IPersistentObject : public IUnknown
{
public:
    /// The store's reference (retained by the object) and the object's identifier in that store.
    virtual void setStoreReference (IStoreReference* reference, int64 storeID) = 0;
    virtual int64 getStoreID () = 0;                                 ///< 0 until stored or read
    virtual void storeMembers (IObjectState& state) = 0;             ///< writes every member
    virtual void restoreMembers (IObjectState& state) = 0;           ///< reads the members back

    static constexpr UIDBytes iid = uidFromText ("{2D15EF42-2452-43D6-AFFB-24EDD89B3589}");
};

/// An object database on one file.
class IObjectStore : public IUnknown
{
public:
    /// Objects of the class and its subclasses can be stored and queried (mode 3: stored and queried).
    virtual tresult registerClass (ITypeInfo& type, int32 mode) = 0;
    /// Queries on the member of the class are served (flags 1: an index on the member's values).
    virtual tresult addIndex (ITypeInfo& type, const char* member, int32 flags) = 0;
    /// Opens (making when missing) the database in a file url; kResultFailed when it cannot be used.
    virtual tresult open (const IUrl& url) = 0;
    virtual tresult beginTransaction () = 0;      ///< writes up to commit form one transaction
    /// Writes the transaction; when a write in it failed, everything since beginTransaction is dropped and
    /// the answer is kResultFailed.
    virtual tresult commit () = 0;
    /// Stores the members; hands the object its reference and identifier.
    virtual tresult insert (IPersistentObject& object) = 0;
    virtual tresult update (IPersistentObject& object) = 0;     ///< replaces the stored members of its identifier
    virtual tresult remove (IPersistentObject& object) = 0;     ///< the object leaves the store
    /// A new iterator (count 1) over the matching objects of the class and its registered subclasses, each made
    /// by its class descriptor and filled by restoreMembers; null when the query is refused.
    virtual IUnknownIterator* query (ITypeInfo& type, IExpression* expression) = 0;
    /// Appends each distinct value of the member among the matching objects.
    virtual tresult collectValues (IMutableArray& values, ITypeInfo& type, const char* member,
                                   IExpression* expression) = 0;
    /// Drops everything written since beginTransaction; every object written in it has its identifier of before
    /// again. kResultFailed when no transaction is open.
    virtual tresult rollbackTransaction () = 0;

    static constexpr UIDBytes iid = uidFromText ("{FF804C0C-5178-4732-862E-D779896806DE}");
};

/// The class of the outside object store.
inline constexpr UIDBytes kObjectStoreClassID = uidFromText ("{0FEE2CD6-B229-47A5-A545-BB07C8A65A60}");

} // namespace Tyx::Persistence
