/*
 * Keeps one process-wide registry of creatable classes keyed by UID. Each registration is a heap
 * ClassEntry, held in entries in registration order for index access and also in one of a fixed
 * number of hash buckets for lookup. Both structures point to the same entry, so every removal
 * takes it out of both before destroyEntry releases its attributes and deletes it. createInstance
 * runs the entry's create function and hands back only the requested interface. getClassAttributes
 * merges an optional provider's attributes with the entry's own attributes, its folder and its
 * translated names.
 */
#include "core/uid/ClassFactory.h"

#include "core/objects/MetaClass.h"
#include "core/attributes/IAttributeList.h"
#include "tyx/base/Debug.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/CString.h"
#include "tyx/translation/TranslatedString.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Tyx {

namespace {

// The instance handed out by getInstance; the destructor clears this pointer when that instance
// goes away.
ClassFactory* processFactory = nullptr;

// Compares the two 64-bit halves of the identifiers.
bool sameID (const UID& a, const UID& b)
{
    return std::memcmp (&a, &b, sizeof (UIDBytes)) == 0;
}

void setText (IAttributeList& list, const char* id, const String& text)
{
    list.setAttribute (CString (id), Variant (text, true), 0);
}

} // namespace

ClassFactory* ClassFactory::getInstance ()
{
    // Each later caller gets a reference of its own, while the first caller gets the reference
    // made by new.
    if (processFactory)
    {
        processFactory->retain ();
        return processFactory;
    }
    processFactory = new ClassFactory;
    return processFactory;
}

ClassFactory::~ClassFactory ()
{
    unregisterAll ();
    // This makes a later getInstance build a fresh factory instead of returning a deleted one.
    if (processFactory == this)
        processFactory = nullptr;
}

tresult ClassFactory::queryInterface (UIDRef iid, void** object)
{
    // Both interfaces get the same IClassFactory pointer, with one reference added for the caller.
    if (object && (iid == IClassFactory::iid || iid == IClassAllocator::iid))
    {
        IClassFactory* factory = this;
        factory->retain ();
        *object = factory;
        return kResultOk;
    }
    return Unknown::queryInterface (iid, object);
}

int32 ClassFactory::bucketOf (const UID& classID)
{
    // Masking to 31 bits keeps the value non-negative after the cast, so the index lies in
    // 0..kBucketCount-1.
    return static_cast<int32> ((classID.hash () & 0x7FFFFFFFu) % kBucketCount);
}

ClassFactory::ClassEntry* ClassFactory::lookup (const UID& classID) const
{
    // Only the bucket for this ID is searched.
    for (const ClassHashEntry& hashEntry : buckets[bucketOf (classID)])
        if (sameID (hashEntry.classID, classID))
            return hashEntry.entry;
    return nullptr;
}

bool ClassFactory::registerClass (const ClassDescription& description, CreateFunction create, void* userData,
                                  IAttributeList* attributes)
{
    // A duplicate ID is refused and the first registration stays; the warning names the rejected
    // class.
    if (lookup (description.classID))
    {
        char name[256] = {}, category[256] = {}, subCategory[256] = {};
        description.name.toASCII (name, sizeof (name));
        description.category.toASCII (category, sizeof (category));
        description.subCategory.toASCII (subCategory, sizeof (subCategory));
        debugWarning ("UID conflict on class registration: %s (%s %s)\n", name, category, subCategory);
        return false;
    }

    // The attributes are retained only after the entry exists, so a failed allocation takes no
    // reference.
    ClassEntry* entry = new (std::nothrow) ClassEntry {description, create, userData, attributes};
    if (!entry)
        return false;
    if (attributes)
        attributes->retain ();
    // The position in entries is the index that getClassDescription uses.
    entries.push_back (entry);
    buckets[bucketOf (description.classID)].push_back ({description.classID, entry});
    return true;
}

void ClassFactory::destroyEntry (ClassEntry* entry)
{
    if (entry->attributes)
        entry->attributes->release ();
    delete entry;
}

bool ClassFactory::unregisterClass (const UID& classID)
{
    std::vector<ClassHashEntry>& bucket = buckets[bucketOf (classID)];
    auto hashEntry = std::find_if (bucket.begin (), bucket.end (),
                                   [&] (const ClassHashEntry& e) { return sameID (e.classID, classID); });
    if (hashEntry == bucket.end ())
        return false;
    ClassEntry* entry = hashEntry->entry;
    bucket.erase (hashEntry);
    // An entry found in a bucket is always in entries, because registration, removal and clearing
    // change both together.
    entries.erase (std::find (entries.begin (), entries.end (), entry));
    destroyEntry (entry);
    return true;
}

bool ClassFactory::unregisterAll ()
{
    std::vector<ClassEntry*> removing;
    // Both containers are empty before any entry is destroyed.
    removing.swap (entries);
    for (auto& bucket : buckets)
        std::vector<ClassHashEntry> ().swap (bucket);
    for (ClassEntry* entry : removing)
        destroyEntry (entry);
    return true;
}

tresult ClassFactory::createInstance (const UID& classID, const UID& interfaceID, void** object)
{
    if (!object)
        return kInvalidArgument;
    *object = nullptr;
    ClassEntry* entry = lookup (classID);
    // An unknown ID, a missing create function or a null result all end as kClassNotRegistered.
    IUnknown* created = entry && entry->create ? entry->create (classID, entry->userData) : nullptr;
    if (!created)
        return kClassNotRegistered;
    tresult result = created->queryInterface (interfaceID, object);
    created->release ();    // the caller keeps exactly what queryInterface added
    return result;
}

bool ClassFactory::getClassDescription (ClassDescription& description, int32 index)
{
    // Indexes follow registration order and are bounded by countClasses.
    if (index < 0 || index >= countClasses ())
        return false;
    description = entries[static_cast<size_t> (index)]->description;
    return true;
}

bool ClassFactory::getClassAttributes (IAttributeList& list, const UID& classID)
{
    // The provider's answer stands even for IDs that are not registered here.
    bool result = attributeProvider ? attributeProvider->getClassAttributes (list, classID) : false;

    ClassEntry* entry = lookup (classID);
    if (!entry)
        return result;
    const ClassDescription& description = entry->description;

    if (entry->attributes)
    {
        // The entry's own attributes are added after the provider's.
        list.addFrom (*entry->attributes, nullptr);
        result = true;
    }
    if (publishFolder && !description.subCategory.isEmpty ())
    {
        setText (list, "Class:Folder", description.subCategory);
        result = true;
    }
    if (publishTranslatedNames)
    {
        // an empty translation means there is none (no table is loaded), not an empty name
        String name = translateString (description.name);
        if (!name.isEmpty () && name.compare (description.name) != 0)
            setText (list, "Class:LocalizedName", name);
        // The result is true whenever translated names are published, even when no translated name
        // was set.
        result = true;
        if (!description.description.isEmpty ())
        {
            String text = translateString (description.description);
            if (!text.isEmpty () && text.compare (description.description) != 0)
                setText (list, "Class:LocalizedDescription", text);
        }
    }
    return result;
}

} // namespace Tyx
