/*
 * Keeps the module's registry of creatable classes and of interface stubs. Class entries are owned
 * by classes in registration order and indexed by ID in classesByID; stubs live in their own map.
 * One mutex guards all tables, and every factory or stub creator is called after the lock is
 * released, using copies of its function and user data taken under the lock. Records copy the
 * caller's texts, and describe hands out pointers into a record, so those pointers stay valid only
 * while that record exists.
 */
#include "plugins/PlugInManager.h"

#include "tyx/strings/String.h"

#include <cstring>
#include <new>

namespace Tyx {

namespace {

// A UID equal to a value-initialized UIDBytes counts as null: registerClass and registerStubClass
// refuse it, and createInstance uses the interface ID in its place.
bool isNull (UIDRef uid)
{
    return uid == UIDBytes {};
}

// Null texts are stored as empty strings, so no record string is ever built from a null pointer.
const char* textOf (const char* text)
{
    return text ? text : "";
}

/// A snapshot of class records, handed out by getClassesOfCategory.
class PlugInClassList : public Unknown, public IPlugInClassList
{
public:
    // Copies taken under the manager's lock, so the list stays as it was whatever is registered or
    // removed later; the info texts handed out point into these copies.
    std::vector<PlugInClassRecord> records;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IPlugInClassList> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IPlugInClassList
    int32 countClasses () override { return static_cast<int32> (records.size ()); }
    bool getClassInfo (int32 index, PlugInClassInfo& info) override
    {
        // An index out of range returns false and leaves info untouched.
        if (index < 0 || index >= countClasses ())
            return false;
        records[static_cast<size_t> (index)].describe (info);
        return true;
    }
};

} // namespace

size_t UIDHash::operator() (const UIDBytes& uid) const
{
    uint64 halves[2];
    static_assert (sizeof (halves) == sizeof (UIDBytes));
    // memcpy splits the UID into two 64-bit words without any alignment or aliasing concerns; the
    // static_assert makes sure both words cover the UID exactly.
    std::memcpy (halves, &uid, sizeof (halves));
    uint64 h = halves[0] * 0x9e3779b97f4a7c15ull ^ (halves[1] + 0x7f4a7c159e3779b9ull + (halves[0] >> 29));
    // Folds the high 32 bits into the low ones, so a 32-bit size_t still depends on every part of
    // the mix.
    return static_cast<size_t> (h ^ (h >> 32));
}

PlugInClassRecord::PlugInClassRecord (const PlugInClassInfo& info)
: classID (info.classID),
  name (textOf (info.name)),
  category (textOf (info.category)),
  subCategory (textOf (info.subCategory)),
  description (textOf (info.description)),
  flags (info.flags)
{
}

// The texts stay owned by the record, so info is valid only while this record exists and is left
// unchanged.
void PlugInClassRecord::describe (PlugInClassInfo& info) const
{
    info.classID = classID;
    info.name = name.c_str ();
    info.category = category.c_str ();
    info.subCategory = subCategory.c_str ();
    info.description = description.c_str ();
    info.flags = flags;
}

tresult PlugInManager::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IPlugInManager> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

tresult PlugInManager::createFrom (PlugInCreateFunction create, void* userData, UIDRef classID, UIDRef iid,
                                   void** object)
{
    IUnknown* instance = create (classID, userData);
    // A factory that returns null is reported as if the class were unknown.
    if (!instance)
        return kClassNotRegistered;
    tresult result = instance->queryInterface (iid, object);
    if (result != kResultOk)
        *object = nullptr;
    // For example, a factory handing back an object with one reference and a successful
    // queryInterface leave two references; this release leaves one, owned by the caller, and on
    // failure it frees the object.
    instance->release ();       // on success the caller keeps the reference queryInterface added
    return result;
}

tresult PlugInManager::createInstance (UIDRef requestedClassID, UIDRef iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    *object = nullptr;
    // With a null class ID, the interface ID doubles as the class ID, so a class registered under
    // an interface's ID can be made by naming that interface alone.
    UIDBytes classID = isNull (requestedClassID) ? iid : requestedClassID;

    PlugInCreateFunction create = nullptr;
    void* userData = nullptr;
    {
        std::lock_guard<std::mutex> guard (lock);
        auto found = classesByID.find (classID);
        if (found == classesByID.end ())
            return kClassNotRegistered;
        // Copied under the lock, because the entry may be freed by unregisterClass once the lock
        // is released.
        create = found->second->create;
        userData = found->second->userData;
    }
    // The factory runs without the lock: it may well register or create classes itself.
    return createFrom (create, userData, classID, iid, object);
}

tresult PlugInManager::createInstanceByName (const char* className, UIDRef iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    *object = nullptr;
    if (!className || !*className)
        return kClassNotRegistered;

    PlugInCreateFunction create = nullptr;
    void* userData = nullptr;
    UIDBytes classID;
    {
        std::lock_guard<std::mutex> guard (lock);
        // A linear, case-sensitive search in registration order, so when two classes share a name
        // the first one registered is made.
        for (auto& entry : classes)
            if (entry->record.name == className)
            {
                create = entry->create;
                userData = entry->userData;
                classID = entry->record.classID;
                break;
            }
    }
    if (!create)
        return kClassNotRegistered;
    return createFrom (create, userData, classID, iid, object);
}

void PlugInManager::releaseInstance (IUnknown* object)
{
    if (object)
        object->release ();
}

// A null category lists every class; an empty one matches only classes whose category is empty,
// including any registered with a null category.
IPlugInClassList* PlugInManager::getClassesOfCategory (const char* category)
{
    auto* list = new PlugInClassList;
    if (!list)
        return nullptr;
    try
    {
        std::lock_guard<std::mutex> guard (lock);
        for (auto& entry : classes)
            if (!category || entry->record.category == category)
                list->records.push_back (entry->record);
    }
    catch (const std::bad_alloc&)
    {
        // Allocation failing while copying drops the half-filled list and answers null.
        list->release ();
        return nullptr;
    }
    return list;
}

tresult PlugInManager::registerClass (const PlugInClassInfo& info, PlugInCreateFunction create, void* userData)
{
    if (isNull (info.classID) || !create)
        return kInvalidArgument;
    try
    {
        // Built before taking the lock, so copying the texts does not hold up other callers; an
        // entry whose ID is already taken is freed by its unique_ptr.
        auto entry = std::make_unique<ClassEntry> (ClassEntry {PlugInClassRecord (info), create, userData, {}, {}});
        std::lock_guard<std::mutex> guard (lock);
        if (classesByID.count (info.classID))
            return kResultFalse;
        // Reserving first means the push_back below cannot throw after classesByID already points
        // at the entry, which would leave the map pointing at freed memory.
        classes.reserve (classes.size () + 1);
        classesByID.emplace (info.classID, entry.get ());
        classes.push_back (std::move (entry));
    }
    catch (const std::bad_alloc&)
    {
        return kOutOfMemory;
    }
    return kResultOk;
}

tresult PlugInManager::unregisterClass (UIDRef classID)
{
    // Declared before the guard, so the removed entry is destroyed only after the lock is
    // released.
    std::unique_ptr<ClassEntry> removed;
    std::lock_guard<std::mutex> guard (lock);
    auto found = classesByID.find (classID);
    if (found == classesByID.end ())
        return kResultFalse;
    ClassEntry* entry = found->second;
    classesByID.erase (found);
    // Finds the owning pointer by identity, since classes is ordered by registration, not by ID.
    for (auto it = classes.begin (); it != classes.end (); ++it)
        if (it->get () == entry)
        {
            removed = std::move (*it);
            classes.erase (it);
            break;
        }
    return kResultOk;
}

bool PlugInManager::getClassInfo (UIDRef classID, PlugInClassInfo& info)
{
    std::lock_guard<std::mutex> guard (lock);
    auto found = classesByID.find (classID);
    if (found == classesByID.end ())
        return false;
    found->second->record.describe (info);
    return true;
}

namespace {

void assignUTF8 (String& target, const std::string& text)
{
    // Clears the target first, so the result holds only the UTF-8 text converted.
    target = String ();
    target.appendCString (Encoding::kUTF8, text.c_str ());
}

} // namespace

// A name already set is overwritten in place and keeps its position; a new one is appended, so
// attributes stay in the order first set.
tresult PlugInManager::setClassAttribute (UIDRef classID, const char* name, const char* value)
{
    if (!name || !value)
        return kInvalidArgument;
    std::lock_guard<std::mutex> guard (lock);
    auto found = classesByID.find (classID);
    if (found == classesByID.end ())
        return kResultFalse;
    try
    {
        auto& attributes = found->second->attributes;
        for (auto& attribute : attributes)
            if (attribute.first == name)
            {
                attribute.second = value;
                return kResultOk;
            }
        attributes.emplace_back (name, value);
    }
    catch (...)
    {
        return kOutOfMemory;
    }
    return kResultOk;
}

bool PlugInManager::getClassAttribute (UIDRef classID, const char* name, String& value)
{
    std::lock_guard<std::mutex> guard (lock);
    auto found = classesByID.find (classID);
    // A null name or an unknown class returns false and leaves value untouched.
    if (!name || found == classesByID.end ())
        return false;
    for (const auto& attribute : found->second->attributes)
        if (attribute.first == name)
        {
            assignUTF8 (value, attribute.second);
            return true;
        }
    return false;
}

tresult PlugInManager::setModuleVendor (UIDRef classID, const char* vendor)
{
    std::lock_guard<std::mutex> guard (lock);
    auto found = classesByID.find (classID);
    if (found == classesByID.end ())
        return kResultFalse;
    try
    {
        // A null vendor stores the empty string, which getModuleVendor treats as none recorded, so
        // it clears the vendor.
        found->second->moduleVendor = vendor ? vendor : "";
    }
    catch (...)
    {
        return kOutOfMemory;
    }
    return kResultOk;
}

bool PlugInManager::getModuleVendor (UIDRef classID, String& vendor)
{
    std::lock_guard<std::mutex> guard (lock);
    auto found = classesByID.find (classID);
    if (found == classesByID.end () || found->second->moduleVendor.empty ())
        return false;
    assignUTF8 (vendor, found->second->moduleVendor);
    return true;
}

tresult PlugInManager::registerStubClass (UIDRef iid, const char* name, StubCreateFunction create)
{
    if (isNull (iid) || !create)
        return kInvalidArgument;
    try
    {
        std::lock_guard<std::mutex> guard (lock);
        // An interface holds at most one stub class; a second registration returns kResultFalse
        // and keeps the first.
        if (stubs.count (iid))
            return kResultFalse;
        stubs.emplace (iid, StubEntry {textOf (name), create});
    }
    catch (const std::bad_alloc&)
    {
        return kOutOfMemory;
    }
    return kResultOk;
}

tresult PlugInManager::unregisterStubClass (UIDRef iid)
{
    std::lock_guard<std::mutex> guard (lock);
    return stubs.erase (iid) ? kResultOk : kResultFalse;
}

tresult PlugInManager::createStub (UIDRef iid, IUnknown* inner, IUnknown* outer, void** object)
{
    if (!object)
        return kInvalidArgument;
    *object = nullptr;
    if (!inner)
        return kInvalidArgument;
    StubCreateFunction create = nullptr;
    {
        std::lock_guard<std::mutex> guard (lock);
        auto found = stubs.find (iid);
        if (found == stubs.end ())
            return kClassNotRegistered;
        create = found->second.create;
    }
    // Called outside the lock like the class factories; the reference the creator returns is
    // dropped after queryInterface, as in createFrom.
    IUnknown* stub = create (inner, outer);
    if (!stub)
        return kClassNotRegistered;
    tresult result = stub->queryInterface (iid, object);
    if (result != kResultOk)
        *object = nullptr;
    stub->release ();
    return result;
}

void PlugInManager::terminate ()
{
    std::vector<std::unique_ptr<ClassEntry>> removed;
    std::lock_guard<std::mutex> guard (lock);
    // Swapping moves every entry into removed, declared before the guard, so all of them are
    // destroyed after the lock is released; the shut-down notice is cleared as well.
    removed.swap (classes);
    classesByID.clear ();
    stubs.clear ();
    shuttingDown.store (false);
}

} // namespace Tyx
