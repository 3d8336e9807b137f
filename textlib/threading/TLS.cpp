#include "threading/TLS.h"
#include "tyx/threading/SyncObject.h"

#include <climits>
#include <pthread.h>

namespace Tyx::Threading {

namespace {

// Indexed by key: a slot is its key + 1, so that 0 can mean "no slot" although 0 is a valid key.
constexpr int32 kMaxKeys = PTHREAD_KEYS_MAX;

struct SlotTable
{
    TLS::SlotDestructor entries[kMaxKeys] = {};     ///< slot 0 = free entry
};

SlotTable slotTable;

// Made on first use and kept for the life of the process: a thread may end (and run its destructors)
// while static objects are being destroyed.
CriticalSection& slotLock ()
{
    static CriticalSection* section = new CriticalSection;
    return *section;
}

// Slot numbers are read without the lock by set and get, so they are written atomically.
void storeSlot (TLS::SlotDestructor& entry, TLS::Slot slot, TLS::Destructor destructor)
{
    entry.destructor = destructor;
    __atomic_store_n (&entry.slot, slot, __ATOMIC_RELEASE);
}

bool keyOf (TLS::Slot slot, pthread_key_t& key)
{
    if (slot == 0 || slot > static_cast<TLS::Slot> (kMaxKeys))
        return false;
    key = static_cast<pthread_key_t> (slot - 1);
    return true;
}

// A slot that this registry handed out and that is not freed; a key someone else made is not one.
bool allocatedKeyOf (TLS::Slot slot, pthread_key_t& key)
{
    return keyOf (slot, key) && __atomic_load_n (&slotTable.entries[key].slot, __ATOMIC_ACQUIRE) == slot;
}

} // namespace

TLS::Slot TLS::allocate (Destructor destructor)
{
    pthread_key_t key;
    if (pthread_key_create (&key, nullptr) != 0)
        return 0;
    if (key >= static_cast<pthread_key_t> (kMaxKeys))
    {
        pthread_key_delete (key);
        return 0;
    }
    Slot slot = static_cast<Slot> (key) + 1;
    ScopedCriticalSection guard (slotLock ());
    storeSlot (slotTable.entries[key], slot, destructor);
    return slot;
}

void TLS::free (Slot slot)
{
    pthread_key_t key;
    if (!keyOf (slot, key))
        return;
    ScopedCriticalSection guard (slotLock ());
    SlotDestructor& entry = slotTable.entries[key];
    if (entry.slot != slot)
        return;
    if (void* value = pthread_getspecific (key))
    {
        pthread_setspecific (key, nullptr);
        if (entry.destructor)
            entry.destructor (value);
    }
    storeSlot (entry, 0, nullptr);
    pthread_key_delete (key);
}

bool TLS::set (Slot slot, void* value)
{
    pthread_key_t key;
    return allocatedKeyOf (slot, key) && pthread_setspecific (key, value) == 0;
}

void* TLS::get (Slot slot)
{
    pthread_key_t key;
    return allocatedKeyOf (slot, key) ? pthread_getspecific (key) : nullptr;
}

void TLS::runDestructors ()
{
    ScopedCriticalSection guard (slotLock ());
    for (SlotDestructor& entry : slotTable.entries)
    {
        if (entry.slot == 0 || !entry.destructor)
            continue;
        pthread_key_t key = static_cast<pthread_key_t> (entry.slot - 1);
        if (void* value = pthread_getspecific (key))
        {
            // Cleared first, so a second run cannot hand the same value to the destructor again.
            pthread_setspecific (key, nullptr);
            entry.destructor (value);
        }
    }
}

} // namespace Tyx::Threading
