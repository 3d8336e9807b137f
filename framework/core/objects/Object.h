#pragma once

#include "tyx/core/objects/IMessage.h"
#include "tyx/core/objects/IObject.h"
#include "core/objects/MetaClass.h"
#include "tyx/base/Unknown.h"

namespace Tyx {

class Storage;
class String;

/// Declares the class descriptor of a framework class and the three operations that answer it.
/// Put it in the class body; define the descriptor with one of the TYX_DEFINE_CLASS macros.
#define TYX_DECLARE_CLASS(ClassName, ParentName)                                                                   \
public:                                                                                                            \
    using Inherited = ParentName;                                                                                  \
    static Tyx::MetaClass metaClass;                                                   /**< the class descriptor */ \
    static Tyx::Object* createNewObject (Tyx::MetaClass&);                             /**< a new instance */       \
    const Tyx::MetaClass& myClass () const override { return metaClass; }                                          \
    bool isClass (const Tyx::MetaClass& type) const override { return &type == &metaClass; }                      \
    bool canCast (const Tyx::MetaClass& type) const override { return metaClass.isSubclassOf (type); }            \
                                                                                                                   \
private:

/// The descriptor of a creatable class, registered under its class name.
#define TYX_DEFINE_CLASS(ClassName, ParentName)                                                                    \
    Tyx::Object* ClassName::createNewObject (Tyx::MetaClass&) { return new ClassName; }                            \
    Tyx::MetaClass ClassName::metaClass (&ParentName::metaClass, #ClassName, &ClassName::createNewObject)

/// The descriptor of a creatable class, registered and archived under a persistent name.
#define TYX_DEFINE_CLASS_PERSISTENT(ClassName, ParentName, persistentName)                                         \
    Tyx::Object* ClassName::createNewObject (Tyx::MetaClass&) { return new ClassName; }                            \
    Tyx::MetaClass ClassName::metaClass (&ParentName::metaClass, #ClassName, &ClassName::createNewObject,          \
                                         persistentName)

/// The descriptor of a creatable class that is never found by name.
#define TYX_DEFINE_CLASS_HIDDEN(ClassName, ParentName)                                                             \
    Tyx::Object* ClassName::createNewObject (Tyx::MetaClass&) { return new ClassName; }                            \
    Tyx::MetaClass ClassName::metaClass (&ParentName::metaClass, #ClassName, &ClassName::createNewObject, nullptr, \
                                         true)

/// The descriptor of an abstract class: registered by name, but nothing can be created from it.
#define TYX_DEFINE_CLASS_ABSTRACT(ClassName, ParentName)                                                           \
    Tyx::MetaClass ClassName::metaClass (&ParentName::metaClass, #ClassName, nullptr)

/// The root class of every framework class that takes part in observation, persistence, scripting and creation
/// by name. Its canonical IUnknown (the one object Variants and lists hold) is its ISubject part.
class Object : public Unknown, public IObjectCast, public ISubject, public IObserver, public IObject
{
public:
    Object () = default;
    Object (const Object&) : Unknown () {}          ///< a copy is a new object with a count of 1
    Object& operator= (const Object&) { return *this; }

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    ~Object () override;

    virtual const MetaClass& myClass () const;                  ///< this class's descriptor
    virtual bool isClass (const MetaClass& type) const;         ///< the object's class is exactly that one
    virtual bool canCast (const MetaClass& type) const;         ///< the object's class is that one or derives from it
    virtual Object* clone () const;                             ///< a new object (count 1); a plain Object unless overridden

    // ISubject
    void addObserver (IObserver* observer) override;
    void removeObserver (IObserver* observer) override;
    void signal (IMessage& message) override;
    void deferSignal (IMessage& message) override;

    // IObserver
    void notify (ISubject* subject, IMessage& message) override;

    virtual bool equals (const Object& other) const;            ///< identity unless overridden
    virtual int32 compare (const Object& other) const;          ///< 0 for the same object, else an address order
    virtual bool load (const Storage& storage);                 ///< restores the object from its archive entries
    virtual bool save (const Storage& storage) const;           ///< writes the object's archive entries
    virtual bool toString (String& text, int32 flags = 0) const;    ///< false: no text form
    virtual int32 getHashCode (int32 size) const;               ///< a bucket index in 0..size-1 (0 for size <= 0)

    // IObjectCast
    void* castTo (TypeKey key) override;

    // IObject
    ITypeInfo& getTypeInfo () override;
    bool getProperty (Variant& value, const MemberID& id) override;
    bool setProperty (const MemberID& id, const Variant& value) override;
    bool getPropertyNames (IPropertyNameCollector& collector) override;
    bool invokeMethod (Variant& result, Message& call) override;

    /// The object's canonical IUnknown: the pointer that Variants and lists hold.
    IUnknown* asUnknown () { return static_cast<ISubject*> (this); }

    /// Announces "changed" to the observers through the signal handler.
    void signalChanged ();
    /// Makes the signal handler forget the object as subject and as observer; destructors of observed or
    /// observing classes call it, so that nothing is delivered to a freed object.
    void detachSignals ();

    /// The framework object behind any interface, or null; no reference is added.
    static Object* unknownCast (IUnknown* unknown);
    static Object* fromVariant (const Variant& value);     ///< the framework object a Variant holds, or null
    static Variant toVariant (Object* object);             ///< a plain object Variant of its canonical IUnknown

    static MetaClass metaClass;                                 ///< the descriptor "Object"
    static Object* createNewObject (MetaClass&);                ///< a new plain Object
    static constexpr char typeKey[] = "Tyx::Object";           ///< castTo's key for class Object
};

/// The framework object of class T (or derived) behind an interface, or null; no reference is added.
template <class T>
T* unknownCast (IUnknown* unknown)
{
    Object* object = Object::unknownCast (unknown);
    return object && object->canCast (T::metaClass) ? static_cast<T*> (object) : nullptr;
}

} // namespace Tyx
