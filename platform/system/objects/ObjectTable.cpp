/*
 * Keeps registered objects, each found by a non-zero ID, a non-empty name or both, and holds one
 * reference to each from registration until unregisterObject or clear. All access to the entries
 * goes through the mutex. Lookups return the stored pointer without retaining it, so callers rely
 * on the table's own reference.
 */
#include "objects/ObjectTable.h"

#include <new>

namespace Tyx {

ObjectTable::~ObjectTable ()
{
    clear ();
}

tresult ObjectTable::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IObjectTable> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void ObjectTable::clear ()
{
    std::vector<Entry> released;
    {
        std::lock_guard<std::mutex> guard (lock);
        // The swap empties the table in one step under the lock, so the releases below run against
        // a table that no longer holds these entries.
        released.swap (entries);
    }
    // Released outside the lock: an object's end may well withdraw something else.
    for (auto& entry : released)
        entry.object->release ();
}

tresult ObjectTable::registerObject (IUnknown* object, UIDRef id, const char* name, int32 flags)
{
    const bool hasID = !(id == UIDBytes {});
    const bool hasName = name && *name;
    if (!object || (!hasID && !hasName))
        return kInvalidArgument;
    try
    {
        std::lock_guard<std::mutex> guard (lock);
        // A duplicate object, ID or name is refused with kResultFalse; an absent ID or empty name
        // never counts as a match.
        for (auto& entry : entries)
            if (entry.object == object || (hasID && entry.id == id) || (hasName && entry.name == name))
                return kResultFalse;
        entries.push_back ({object, id, hasName ? name : "", flags});
    }
    catch (const std::bad_alloc&)
    {
        return kOutOfMemory;
    }
    // The reference is taken only once the entry is in, so a failed insertion leaves the object
    // untouched.
    object->retain ();
    return kResultOk;
}

tresult ObjectTable::unregisterObject (IUnknown* object)
{
    IUnknown* released = nullptr;
    {
        std::lock_guard<std::mutex> guard (lock);
        for (auto it = entries.begin (); it != entries.end (); ++it)
            if (it->object == object)
            {
                released = it->object;
                entries.erase (it);
                break;
            }
    }
    if (!released)
        return kResultFalse;
    // The erased entry's reference is dropped after the lock is released, as in clear.
    released->release ();
    return kResultOk;
}

IUnknown* ObjectTable::getObjectByName (const char* name)
{
    if (!name || !*name)
        return nullptr;
    std::lock_guard<std::mutex> guard (lock);
    for (auto& entry : entries)
        if (entry.name == name)
            return entry.object;
    return nullptr;
}

IUnknown* ObjectTable::getObjectByID (UIDRef id)
{
    if (id == UIDBytes {})
        return nullptr;
    std::lock_guard<std::mutex> guard (lock);
    for (auto& entry : entries)
        if (entry.id == id)
            return entry.object;
    return nullptr;
}

int32 ObjectTable::countObjects ()
{
    std::lock_guard<std::mutex> guard (lock);
    return static_cast<int32> (entries.size ());
}

IUnknown* ObjectTable::getObjectAt (int32 index)
{
    std::lock_guard<std::mutex> guard (lock);
    if (index < 0 || index >= static_cast<int32> (entries.size ()))
        return nullptr;
    return entries[static_cast<size_t> (index)].object;
}

} // namespace Tyx
