#pragma once

#include "core/containers/ObjectArray.h"
#include "core/attributes/IAttributeList.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/CString.h"

namespace Tyx {

class AttributeQueue;
class Container;
class Iterator;
class String;

/// One entry of an attribute list: an id and a value. Whether the entry holds a reference to a string or
/// object value is the value's shared bit; strings always have one, objects as the storing flags say.
class Attribute : public Object
{
    TYX_DECLARE_CLASS (Attribute, Object)

public:
    Attribute () = default;
    explicit Attribute (const CString& id) : id (id) {}             ///< shares the id's text
    Attribute (const Attribute&) = delete;                          ///< ownership cannot be copied; use clone
    Attribute& operator= (const Attribute&) = delete;
    ~Attribute () override;

    const CString& getID () const { return id; }                    ///< may be empty
    void setID (const CString& text) { id = text; }                 ///< shares the text's buffer
    const Variant& getValue () const { return value; }              ///< as stored, with its shared bit

    /// Stores a value with the IAttributeList storing flags (kAdopt, kClone, kShare; 0 keeps a plain pointer).
    void setValue (const Variant& newValue, int32 flags);
    /// Hands the value to the caller and empties the entry. An object comes out in a Variant without the
    /// shared bit, with one reference that the caller releases; a string comes out holding its own reference.
    void takeValue (Variant& out);

    /// The same id; an owned object value is cloned, a borrowed one is copied as the same pointer.
    Object* clone () const override;
    bool load (const Storage& storage) override;                    ///< "id" and "value"
    bool save (const Storage& storage) const override;              ///< "id" (a string) and "value"

private:
    MutableCString id;
    Variant value;
};

/// The convenience operations on an attribute list: typed reads, objects stored as lists of their state, and
/// queues of objects. They work on whatever list getAttributeList answers.
class AttributeMethods
{
public:
    virtual const IAttributeList& getAttributeList () const = 0;   ///< the list the methods read
    virtual IAttributeList& getAttributeList () = 0;               ///< the list the methods change

    /// The value as text: a string as it is, a framework object through its toString, anything else in the
    /// Variant text form. False when the id is absent or the object has no text form.
    bool getString (const CString& id, String& text) const;
    /// getString converted to ASCII.
    bool getCString (const CString& id, MutableCString& text) const;
    /// The framework object under the id when its class is cls or derives from it; no reference is added.
    Object* getObject (const CString& id, const MetaClass& cls) const;
    template <class T>
    T* getObject (const CString& id) const                          ///< getObject by the class's descriptor
    {
        return static_cast<T*> (getObject (id, T::metaClass));
    }

    /// Stores the object's clone (useClone) or a new Attributes with its saved state; false, and nothing
    /// stored, when the object is null or its save fails.
    bool storeObject (const CString& id, Object* object, bool useClone);
    /// Loads the object from what storeObject stored (a list of its state, or an object of its class).
    bool restoreObject (const CString& id, Object& object) const;

    /// Takes values off the queue under the id until one is a framework object of class cls (or derived);
    /// those before it are released. The caller receives the object's reference; null when the queue runs out.
    Object* unqueueObject (const CString& id, const MetaClass& cls);
    template <class T>
    T* unqueueObject (const CString& id)                            ///< unqueueObject by the class's descriptor
    {
        return static_cast<T*> (unqueueObject (id, T::metaClass));
    }
    /// Queues every object of the container, in its order, each stored with the flags.
    void queueObjects (const CString& id, const Container& objects, int32 flags);
    /// Makes the container own its objects and moves every object of class cls off the queue into it.
    void unqueueObjects (const CString& id, Container& objects, const MetaClass& cls);
    /// A new iterator (count 1) over the objects of class cls queued under the id; null when the id holds no
    /// queue. It keeps the queue alive; entries of other classes come out as null without ending the walk.
    Iterator* newQueueIterator (const CString& id, const MetaClass* cls) const;

protected:
    ~AttributeMethods () = default;
};

/// The record behind all persistence of the framework: an ordered list of attributes, each an id with a value.
/// Repeated values are queued under one id (an AttributeQueue entry). Ids are unique as long as entries are
/// made through setAttribute; lookup takes the first entry whose id is equal byte for byte.
class Attributes : public Object, public IAttributeList, public AttributeMethods
{
    TYX_DECLARE_CLASS (Attributes, Object)

public:
    Attributes ();
    Attributes (const Attributes&) = delete;                        ///< ownership cannot be copied; use clone
    Attributes& operator= (const Attributes&) = delete;
    ~Attributes () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    /// Rewrites the id so that it is a valid name: every byte that is no letter or digit becomes "_".
    virtual void makeValidID (MutableCString& id) const;

    // IAttributeList
    bool isEmpty () const override;
    int32 count () const override;
    bool getIDAt (MutableCString& id, int32 index) const override;
    bool getValueAt (Variant& value, int32 index) const override;
    /// Replaces the value of the entry with the id (its place stays) or appends a new entry; false only
    /// when memory runs out.
    bool setAttribute (const CString& id, const Variant& value, int32 flags) override;
    bool getAttribute (Variant& value, const CString& id) const override;
    /// Appends the value to the queue under the id, replacing a plain value there by a new queue.
    bool queueAttribute (const CString& id, const Variant& value, int32 flags) override;
    /// Takes the oldest value off the queue under the id (Attribute::takeValue); false when none is left.
    /// The emptied queue stays under the id.
    bool unqueueAttribute (const CString& id, Variant& value) override;
    bool contains (const CString& id) const override;
    bool remove (const CString& id) override;
    void removeAll () override;
    void copyFrom (const IAttributeList& other) override;
    void addFrom (const IAttributeList& other, IAttributeFilter* filter) override;
    // IClassAllocator
    tresult createInstance (const UID& classID, const UID& interfaceID, void** object) override;

    // AttributeMethods
    const IAttributeList& getAttributeList () const override { return *this; }
    IAttributeList& getAttributeList () override { return *this; }

    /// The entry at the index (no reference added), or null.
    Attribute* getEntryAt (int32 index) const;
    /// The first entry with the id (no reference added), or null.
    Attribute* findEntry (const CString& id) const;

    Object* clone () const override;                                ///< a list of the same class with cloned entries
    bool load (const Storage& storage) override;                    ///< clones of the storage list's entries
    bool save (const Storage& storage) const override;              ///< clones of the entries into the storage list

    // IObject
    bool getProperty (Variant& value, const MemberID& id) override;         ///< getAttribute
    bool setProperty (const MemberID& id, const Variant& value) override;   ///< setAttribute, objects shared
    bool invokeMethod (Variant& result, Message& call) override;            ///< "getAttribute", "setAttribute"

protected:
    ObjectArray entries;            ///< owned Attribute objects, in insertion order

    /// Replaces the entries by clones of the other list's entries (those whose clone fails are skipped).
    void cloneEntriesFrom (const Attributes& other);
    /// The queue under the id, or null.
    AttributeQueue* findQueue (const CString& id) const;
};

} // namespace Tyx
