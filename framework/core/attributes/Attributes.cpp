/*
 * Defines the attribute family: Attribute entries that own or borrow a value, Attributes lists of
 * uniquely named entries, queues of anonymous entries under one id, and AttributeMethods helpers
 * that store objects by value or by saved state. An entry's value follows the flag it was set
 * with: kAdopt takes over the caller's reference, kClone stores a copy, kShare retains, and no
 * flag borrows. Queued values are wrapped in an AttributeQueue stored as an ordinary entry, so
 * queue and plain values share one id space. Lists also serve scripting through two registered
 * methods and act as their own class allocator.
 */
#include "core/attributes/Attributes.h"

#include "core/containers/Container.h"
#include "core/objects/Message.h"
#include "core/attributes/AttributeFilter.h"
#include "core/attributes/AttributeQueue.h"
#include "core/attributes/IAttributeFilter.h"
#include "core/attributes/PersistentAttributes.h"
#include "core/attributes/Storage.h"
#include "tyx/TextLib.h"
#include "tyx/strings/String.h"

#include <cctype>

namespace Tyx {

// The descriptors of the whole attribute family are made here, one after the other, so that the class
// registry lists them in the same order in every build.
TYX_DEFINE_CLASS_HIDDEN (AttributeFilter, Object);
TYX_DEFINE_CLASS (AttributeQueue, ObjectArray);
TYX_DEFINE_CLASS (Attribute, Object);
TYX_DEFINE_CLASS (Attributes, Object);
TYX_DEFINE_CLASS (PersistentAttributes, Attributes);

namespace {
// The table ends with an empty member; both methods are answered by invokeMethod below.
const MemberDefinition attributesMethods[] = {{"getAttribute", "", ""}, {"setAttribute", "", ""}, {}};
// Runs once during static initialisation, after the descriptors above, so the methods and class id
// are attached before any code looks them up.
const bool attributesClassDefined = [] {
    Attributes::metaClass.defineClassMethods (attributesMethods);
    Attributes::metaClass.defineClassID (uidFromText ("{138ed4e7-1786-4a9d-a0ef-d76fba49b4da}"));
    return true;
}();
} // namespace

//------------------------------------------------------------------------------------------------------------------
// Attribute
//------------------------------------------------------------------------------------------------------------------

Attribute::~Attribute () = default;

void Attribute::setValue (const Variant& newValue, int32 flags)
{
    Variant source (newValue);      // the new value may be this entry's own, which is cleared next
    value.clear ();
    IUnknown* object = source.getObject ();
    // Plain values and strings are stored by value; strings are shared so the entry holds its own
    // copy.
    if (!source.isObject () || !object)
    {
        value = source;
        if (source.isString ())
            value.share ();
        return;
    }
    if (flags & IAttributeList::kAdopt)
    {
        value = source;
        if (!source.isShared ())
        {
            // take over the caller's reference: the entry's share stands for it
            value.share ();
            object->release ();
        }
        return;
    }
    if (flags & IAttributeList::kClone)
    {
        // Only framework objects can be cloned; the clone's own reference is released after the
        // entry shares it.
        if (Object* original = Object::unknownCast (object))
            if (Object* copy = original->clone ())
            {
                value = Object::toVariant (copy);
                value.share ();
                copy->release ();
                return;
            }
        // no framework object (or no clone of it): the entry holds the value itself
        value = source;
        value.share ();
        return;
    }
    value = source;     // a shared source brings its reference along; a plain one stays plain
    if (flags & IAttributeList::kShare)
        value.share ();
}

void Attribute::takeValue (Variant& out)
{
    out.clear ();
    if (value.isObject () && value.getObject ())
    {
        // The caller always receives one reference: it stands for the entry's own, which clearing drops, or
        // is a new one when the entry only borrowed the object (a plain pointer that its owner still holds).
        IUnknown* object = value.getObject ();
        object->retain ();
        value.clear ();
        out = Variant (object);
        return;
    }
    // Strings are shared before the entry is cleared, so the caller keeps a copy that outlives the
    // entry.
    out = value;
    if (out.isString ())
        out.share ();
    value.clear ();
}

Object* Attribute::clone () const
{
    Attribute* copy = new Attribute (id);
    if (copy)
        copy->setValue (value, value.isShared () ? IAttributeList::kClone : 0);
    return copy;
}

bool Attribute::load (const Storage& storage)
{
    Attributes& list = storage.getAttributes ();
    String text;
    if (list.getString ("id", text))
        id = MutableCString (text, Encoding::kUTF8);
    else
        id.empty ();
    Variant loaded;
    // A missing "value" leaves loaded empty, so the entry ends up holding no value; load still
    // succeeds.
    list.getAttribute (loaded, "value");
    setValue (loaded, IAttributeList::kShare);
    return true;
}

bool Attribute::save (const Storage& storage) const
{
    Attributes& list = storage.getAttributes ();
    String text;
    if (!id.isEmpty ())
        text.appendCString (Encoding::kUTF8, id.str ());
    // An anonymous entry is saved with an empty "id" text.
    list.setAttribute ("id", Variant (text), 0);
    list.setAttribute ("value", value, IAttributeList::kShare);
    return true;
}

//------------------------------------------------------------------------------------------------------------------
// AttributeMethods
//------------------------------------------------------------------------------------------------------------------

bool AttributeMethods::getString (const CString& id, String& text) const
{
    Variant value;
    if (!getAttributeList ().getAttribute (value, id))
        return false;
    // Strings come back directly; an object answers with its own toString; other values such as
    // numbers are printed, so 5 yields "5".
    if (value.isString ())
    {
        text = String (value.getString ());
        return true;
    }
    if (Object* object = Object::fromVariant (value))
        return object->toString (text);
    return value.toString (text);
}

bool AttributeMethods::getCString (const CString& id, MutableCString& text) const
{
    String unicode;
    if (!getString (id, unicode))
        return false;
    // Non-ASCII characters do not survive this conversion.
    text = MutableCString (unicode, Encoding::kASCII);
    return true;
}

Object* AttributeMethods::getObject (const CString& id, const MetaClass& cls) const
{
    Variant value;
    if (!getAttributeList ().getAttribute (value, id))
        return nullptr;
    Object* object = Object::fromVariant (value);
    // A value of another class reads as missing.
    return object && object->canCast (cls) ? object : nullptr;
}

bool AttributeMethods::storeObject (const CString& id, Object* object, bool useClone)
{
    if (!object)
        return false;
    // A clone is used when asked for and available; otherwise the object is stored as the
    // Attributes state its save fills. Either way the list adopts the only reference.
    Object* stored = useClone ? object->clone () : nullptr;
    if (!stored)
    {
        Attributes* state = new Attributes;
        if (!state)
            return false;
        if (!object->save (Storage (*state)))
        {
            state->release ();
            return false;
        }
        stored = state;
    }
    return getAttributeList ().setAttribute (id, Object::toVariant (stored), IAttributeList::kAdopt);
}

bool AttributeMethods::restoreObject (const CString& id, Object& object) const
{
    Variant value;
    if (!getAttributeList ().getAttribute (value, id))
        return false;
    Object* stored = Object::fromVariant (value);
    if (!stored)
        return false;
    // A stored state is loaded directly; a stored object of the same class is first saved into a
    // temporary state, so the target is filled through its own load.
    if (stored->canCast (Attributes::metaClass))
        return object.load (Storage (static_cast<Attributes&> (*stored)));
    if (!stored->canCast (object.myClass ()))
        return false;
    AutoPtr<Attributes> state (new Attributes);
    if (!state || !stored->save (Storage (*state)))
        return false;
    return object.load (Storage (*state));
}

Object* AttributeMethods::unqueueObject (const CString& id, const MetaClass& cls)
{
    Variant value;
    while (getAttributeList ().unqueueAttribute (id, value))
    {
        // Entries without an object are skipped, so one call may take several entries off the
        // queue.
        if (!value.isObject () || !value.getObject ())
            continue;       // a string releases its reference with the Variant
        Object* object = Object::fromVariant (value);
        if (object && object->canCast (cls))
            return object;
        // takeValue handed over one reference; a wrong-class object is dropped with it, while a
        // matching one keeps it for the caller.
        value.getObject ()->release ();
    }
    return nullptr;
}

void AttributeMethods::queueObjects (const CString& id, const Container& objects, int32 flags)
{
    AutoPtr<Iterator> iterator (objects.newIterator ());
    // A null iterator queues nothing; each object is queued with the same flags.
    while (Object* object = iterator ? iterator->next () : nullptr)
        getAttributeList ().queueAttribute (id, Object::toVariant (object), flags);
}

void AttributeMethods::unqueueObjects (const CString& id, Container& objects, const MetaClass& cls)
{
    // The container owns what it receives, so an object it refuses is released here instead.
    objects.setOwnsObjects (true);
    while (Object* object = unqueueObject (id, cls))
        if (!objects.add (object))
            object->release ();
}

Iterator* AttributeMethods::newQueueIterator (const CString& id, const MetaClass* cls) const
{
    Variant value;
    if (!getAttributeList ().getAttribute (value, id))
        return nullptr;
    Object* object = Object::fromVariant (value);
    if (!object || !object->canCast (AttributeQueue::metaClass))
        return nullptr;
    // Null when the id is missing or holds no queue; the iterator retains the queue.
    return new AttributeQueue::ContentIterator (static_cast<AttributeQueue&> (*object), cls);
}

//------------------------------------------------------------------------------------------------------------------
// Attributes
//------------------------------------------------------------------------------------------------------------------

Attributes::Attributes ()
{
    // The list owns its entries and frees them with itself.
    entries.setOwnsObjects (true);
}

Attributes::~Attributes () = default;

tresult Attributes::queryInterface (UIDRef iid, void** object)
{
    if (object && (iid == IAttributeList::iid || iid == IClassAllocator::iid))
    {
        IAttributeList* list = this;
        list->retain ();
        *object = list;
        return kResultOk;
    }
    return Object::queryInterface (iid, object);
}

void Attributes::makeValidID (MutableCString& id) const
{
    const char* text = id.str ();
    bool valid = true;
    // Only letters and digits count; an empty id stays as it is.
    for (const char* c = text; *c && valid; c++)
        valid = std::isalnum (static_cast<unsigned char> (*c)) != 0;
    if (valid)
        return;
    MutableCString rewritten;
    // Each other character becomes "_": "a-b" becomes "a_b", "x y" becomes "x_y".
    for (const char* c = text; *c; c++)
        rewritten.append (std::isalnum (static_cast<unsigned char> (*c)) ? *c : '_');
    id = rewritten;
}

bool Attributes::isEmpty () const
{
    return entries.isEmpty ();
}

int32 Attributes::count () const
{
    return entries.count ();
}

Attribute* Attributes::getEntryAt (int32 index) const
{
    return static_cast<Attribute*> (entries.at (index));
}

Attribute* Attributes::findEntry (const CString& id) const
{
    // First match wins; ids are unique because setAttribute reuses an existing entry.
    for (Object* entry : entries)
        if (static_cast<Attribute*> (entry)->getID () == id)
            return static_cast<Attribute*> (entry);
    return nullptr;
}

AttributeQueue* Attributes::findQueue (const CString& id) const
{
    Attribute* entry = findEntry (id);
    Object* object = entry ? Object::fromVariant (entry->getValue ()) : nullptr;
    // Null when the id is missing or holds anything but a queue.
    return object && object->canCast (AttributeQueue::metaClass) ? static_cast<AttributeQueue*> (object) : nullptr;
}

bool Attributes::getIDAt (MutableCString& id, int32 index) const
{
    Attribute* entry = getEntryAt (index);
    if (!entry)
    {
        id.empty ();
        return false;
    }
    id = entry->getID ();
    return true;
}

bool Attributes::getValueAt (Variant& value, int32 index) const
{
    Attribute* entry = getEntryAt (index);
    if (!entry)
        return false;
    value = entry->getValue ();
    return true;
}

bool Attributes::setAttribute (const CString& id, const Variant& value, int32 flags)
{
    Attribute* entry = findEntry (id);
    if (!entry)
    {
        // The id text is taken through GetConstantCString, so the entry does not depend on the
        // caller's string.
        entry = new Attribute (GetConstantCString (id.str ()));
        if (!entry)
            return false;
        if (!entries.add (entry))
        {
            entry->release ();
            return false;
        }
    }
    // An existing entry keeps its place in the list; only its value changes.
    entry->setValue (value, flags);
    return true;
}

bool Attributes::getAttribute (Variant& value, const CString& id) const
{
    Attribute* entry = findEntry (id);
    if (!entry)
        return false;
    value = entry->getValue ();
    return true;
}

bool Attributes::queueAttribute (const CString& id, const Variant& value, int32 flags)
{
    AttributeQueue* queue = findQueue (id);
    if (!queue)
    {
        queue = new AttributeQueue;
        if (!queue)
            return false;
        if (!setAttribute (id, Object::toVariant (queue), kAdopt))
        {
            queue->release ();
            return false;
        }
    }
    // Queued entries are anonymous; the queue's id is the entry that holds it.
    Attribute* entry = new Attribute;
    if (!entry)
        return false;
    entry->setValue (value, flags);
    if (!queue->add (entry))
    {
        entry->release ();
        return false;
    }
    return true;
}

bool Attributes::unqueueAttribute (const CString& id, Variant& value)
{
    AttributeQueue* queue = findQueue (id);
    if (!queue)
        return false;
    // An emptied queue stays in the list under its id.
    Attribute* entry = queue->unqueueFirst ();
    if (!entry)
        return false;
    // The value, with any reference, moves to the caller before the entry is freed.
    entry->takeValue (value);
    entry->release ();
    return true;
}

bool Attributes::contains (const CString& id) const
{
    return findEntry (id) != nullptr;
}

bool Attributes::remove (const CString& id)
{
    Attribute* entry = findEntry (id);
    if (!entry)
        return false;
    entries.remove (entry);
    entry->release ();
    return true;
}

void Attributes::removeAll ()
{
    entries.removeAll ();
}

void Attributes::cloneEntriesFrom (const Attributes& other)
{
    // Without this check removeAll would empty the source before copying from it.
    if (&other == this)
        return;
    entries.removeAll ();
    entries.addFrom (other.entries, Container::kAddClone);
}

void Attributes::copyFrom (const IAttributeList& other)
{
    if (&other == this)
        return;
    // Another Attributes is copied entry by entry with clones; any other list is copied by id and
    // value with kShare.
    if (Attributes* list = Tyx::unknownCast<Attributes> (const_cast<IAttributeList*> (&other)))
    {
        cloneEntriesFrom (*list);
        return;
    }
    removeAll ();
    MutableCString id;
    Variant value;
    for (int32 i = 0, n = other.count (); i < n; i++)
        if (other.getIDAt (id, i) && other.getValueAt (value, i))
            setAttribute (id, value, kShare);
}

void Attributes::addFrom (const IAttributeList& other, IAttributeFilter* filter)
{
    MutableCString id;
    Variant value;
    for (int32 i = 0, n = other.count (); i < n; i++)
    {
        // A null filter passes every id. Existing ids are overwritten and nothing is removed
        // first.
        if (!other.getIDAt (id, i) || (filter && !filter->accepts (id)))
            continue;
        if (other.getValueAt (value, i))
            setAttribute (id, value, kShare);
    }
}

tresult Attributes::createInstance (const UID& classID, const UID& interfaceID, void** object)
{
    if (!object)
        return kInvalidArgument;
    *object = nullptr;
    // Only the Attributes class is made here.
    if (classID != metaClass.getUID ())
        return kNoInterface;
    Attributes* list = new Attributes;
    if (!list)
        return kOutOfMemory;
    tresult result = list->queryInterface (interfaceID, object);
    // The creation reference is dropped, so on success the object holds only the one the query
    // added, and on failure it is freed.
    list->release ();
    return result;
}

Object* Attributes::clone () const
{
    Attributes* copy = new Attributes;
    if (copy)
        copy->cloneEntriesFrom (*this);
    return copy;
}

bool Attributes::load (const Storage& storage)
{
    cloneEntriesFrom (storage.getAttributes ());
    return true;
}

bool Attributes::save (const Storage& storage) const
{
    Attributes& list = storage.getAttributes ();
    // Saving into itself would clear the list before copying it, so that case is skipped.
    if (&list != this)
        list.cloneEntriesFrom (*this);
    return true;
}

bool Attributes::getProperty (Variant& value, const MemberID& id)
{
    return getAttribute (value, id.name);
}

bool Attributes::setProperty (const MemberID& id, const Variant& value)
{
    // Objects are retained by the list; plain values are stored with no flag.
    return setAttribute (id.name, value, value.isObject () ? kShare : 0);
}

bool Attributes::invokeMethod (Variant& result, Message& call)
{
    if (call.is ("getAttribute"))
    {
        String text;
        call.getArg (0).toString (text);
        // Argument 0 is the id as text; result is cleared first so a missing id returns an empty
        // value while the call still counts as handled.
        MutableCString id (text, Encoding::kASCII);
        result.clear ();
        getAttribute (result, id);
        return true;
    }
    if (call.is ("setAttribute"))
    {
        String text;
        call.getArg (0).toString (text);
        MutableCString id (text, Encoding::kASCII);
        // Argument 1 is the value; the script gets 1 when it was stored, else 0.
        result = Variant (setAttribute (id, call.getArg (1), kShare) ? 1 : 0);
        return true;
    }
    return Object::invokeMethod (result, call);
}

} // namespace Tyx
