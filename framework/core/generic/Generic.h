#pragma once

#include "core/containers/Iterator.h"
#include "core/generic/IGeneric.h"
#include "tyx/strings/String.h"

namespace Tyx {

class ObjectArray;

/// The named tree node of the framework: a name, a UID made on demand, a parent (borrowed) and owned children.
class Generic : public Object, public AbstractGeneric
{
    TYX_DECLARE_CLASS (Generic, Object)

public:
    explicit Generic (const String& name = String ());
    /// The same name, a null UID, no parent, and clones of the other's children.
    Generic (const Generic& other);
    Generic& operator= (const Generic&) = delete;
    /// Releases the children (which forget this node as their parent) and the name.
    ~Generic () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    Object* clone () const override;                        ///< a copy made by the copy constructor

    virtual Iterator* newIterator () const;                 ///< over the children; null without children
    /// Appends the child, taking over the caller's reference; false for null or a child that has a parent.
    virtual bool addChild (Generic* child);
    /// Inserts the child at the index (0..count); false, with nothing changed, otherwise as addChild.
    virtual bool insertChild (int32 index, Generic* child);
    /// Takes the child out; its reference passes back to the caller. False when it is not a child.
    virtual bool removeChild (Generic* child);
    virtual void removeAll ();                              ///< releases every child
    virtual Generic* findChildByName (const String& name) const;       ///< exact name, or null
    virtual Generic* findChildByClass (const MetaClass& type) const;   ///< first child of that class, or null

    // IGeneric
    const String& getName () override { return name; }
    const UID& getUID () override;
    const UID& getClassID () override { return myClass ().getUID (); }
    IGeneric* getParent () override { return parent; }
    IGeneric* getRoot () override;
    int32 countChildren () override;
    IGeneric* getChild (int32 index) override;
    IGeneric* findChild (const String& name) override { return findChildByName (name); }

    Generic* getParentNode () const { return parent; }     ///< the parent as a node, or null
    void setName (const String& text) { name = text; }     ///< renames the node

    // IObject
    bool invokeMethod (Variant& result, Message& call) override;

private:
    String name;
    UID uid;
    Generic* parent = nullptr;
    ObjectArray* children = nullptr;    ///< owns its elements; made with the first child

    bool makeChildren ();
};

} // namespace Tyx
