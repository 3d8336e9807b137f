#pragma once

// The hash tables keyed by 8-bit texts behind the interned constants and the translation tables.
// Library-internal: nothing here crosses the library's boundary.

#include "tyx/TextLib.h"
#include "tyx/base/Unknown.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

#include <new>

namespace Tyx {

/// An entry of a string table: an 8-bit key and, in the subclasses, a value. Not reference counted:
/// the list that holds it deletes it. Allocated in the library's heap; `new` answers null on failure.
class StringEntry
{
public:
    enum KeyMode
    {
        kBorrowKey,         ///< the key belongs to someone else and outlives the entry
        kCopyKey,           ///< the entry keeps its own copy (check hasKey for a failed copy)
        kAdoptKey           ///< the key was allocated with tyx_malloc and the entry frees it
    };

    StringEntry (const char* key, KeyMode mode);
    virtual ~StringEntry ();
    StringEntry (const StringEntry&) = delete;
    StringEntry& operator= (const StringEntry&) = delete;

    const char* getKey () const { return key; }
    bool hasKey () const { return key != nullptr; }     ///< false when a key copy ran out of memory

    static void* operator new (std::size_t size) noexcept;
    static void operator delete (void* block) noexcept;

protected:
    const char* key = nullptr;
    bool ownsKey = false;
};

/// An entry whose value is a UTF-16 text.
class UnicodeStringEntry : public StringEntry
{
public:
    UnicodeStringEntry (const char* key, KeyMode mode, const String& value)
    : StringEntry (key, mode), value (value) {}

    const String& getValue () const { return value; }
    String value;
};

/// An entry whose key is its own value's text, so the two never disagree.
class CStringEntry : public StringEntry
{
public:
    explicit CStringEntry (const MutableCString& value)
    : StringEntry (nullptr, kBorrowKey), value (value) { key = this->value.str (); }

    const MutableCString& getValue () const { return value; }
    MutableCString value;
};

/// A doubly linked list of entries; destroying the list deletes its entries.
class StringEntryList
{
public:
    struct Node
    {
        StringEntry* entry;
        Node* next;
        Node* previous;
    };

    StringEntryList () = default;
    ~StringEntryList () { removeAll (); }
    StringEntryList (const StringEntryList&) = delete;
    StringEntryList& operator= (const StringEntryList&) = delete;

    [[nodiscard]] bool append (StringEntry* entry);    ///< false (the entry not taken) when out of memory
    StringEntry* find (const char* key) const;         ///< the first entry with an equal key, from the head
    void removeAll ();                                 ///< deletes every entry
    Node* getFirst () const { return head; }           ///< for walking the list

private:
    Node* head = nullptr;
    Node* tail = nullptr;
};

/// Buckets of lists chosen by a hash of the entry: the string tables' own, smaller than the core's HashTable;
/// a name of its own keeps the two templates apart wherever one build sees both.
template <class T, class List>
class BucketTable
{
public:
    using HashFunction = int32 (*) (const T& item, int32 bucketCount);

    BucketTable (int32 bucketCount, HashFunction hash);
    ~BucketTable ();
    BucketTable (const BucketTable&) = delete;
    BucketTable& operator= (const BucketTable&) = delete;

    bool isValid () const { return buckets != nullptr; }   ///< false when the buckets could not be allocated
    int32 getBucketCount () const { return bucketCount; }
    int32 count () const { return entryCount; }
    List& bucketOf (const T& item) { return buckets[hash (item, bucketCount)]; }
    List& getBucket (int32 index) { return buckets[index]; }

    /// Appends at the tail of the item's bucket; false when out of memory. Nothing checks for duplicates.
    [[nodiscard]] bool insert (const T& item)
    {
        if (!buckets || !bucketOf (item).append (item))
            return false;
        entryCount++;
        return true;
    }

protected:
    int32 bucketCount;
    List* buckets = nullptr;
    HashFunction hash;
    int32 entryCount = 0;
};

/// A reference-counted hash table of string entries, hashed with HashCString of the key.
class StringTable : public Unknown, public BucketTable<StringEntry*, StringEntryList>
{
public:
    static constexpr int32 kDefaultBuckets = 2500;

    /// A new table (count 1), or null when out of memory.
    static StringTable* create (int32 bucketCount = kDefaultBuckets);

    StringEntry* lookup (const char* key);              ///< the entry with an equal key, or null

private:
    explicit StringTable (int32 bucketCount);
};

// BucketTable's members that touch the buckets' memory.

template <class T, class List>
BucketTable<T, List>::BucketTable (int32 count, HashFunction hash)
: bucketCount (count > 0 ? count : 1),
  hash (hash)
{
    // The buckets live in the library's heap like every framework object.
    uint64 bytes = static_cast<uint64> (bucketCount) * sizeof (List);
    if (bytes > UINT32_MAX)
        return;
    void* block = tyx_malloc (static_cast<uint32> (bytes));
    if (!block)
        return;
    buckets = static_cast<List*> (block);
    for (int32 i = 0; i < bucketCount; i++)
        new (&buckets[i]) List;
}

template <class T, class List>
BucketTable<T, List>::~BucketTable ()
{
    if (!buckets)
        return;
    for (int32 i = 0; i < bucketCount; i++)
        buckets[i].~List ();
    tyx_free (buckets);
}

} // namespace Tyx
