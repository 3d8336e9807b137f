#pragma once

#include "core/containers/LinkedList.h"
#include "core/containers/Vector.h"

#include <type_traits>

namespace Tyx {

/// A table of entries in buckets. Entry is a record with a `key` (compared with ==) and a `value`; List is the
/// bucket type, a LinkedList of entries. The hash function maps a key to a bucket index in 0..bucketCount-1.
/// Entries are appended at their bucket's tail; the first equal key wins on lookup.
template <class Entry, class List = LinkedList<Entry>>
class HashTable
{
public:
    using Key = decltype (Entry::key);
    using HashFunction = int32 (*) (const Key& key, int32 bucketCount);

    /// A table of bucketCount buckets (at least 1); without buckets (out of memory) nothing can be added.
    HashTable (int32 bucketCount, HashFunction hash) : hash (hash)
    {
        if (bucketCount < 1)
            bucketCount = 1;
        uint64 bytes = uint64 (bucketCount) * sizeof (List);
        if (bytes > 0xffffffffu)
            return;
        buckets = static_cast<List*> (tyx_malloc (static_cast<uint32> (bytes)));
        if (!buckets)
            return;
        for (int32 i = 0; i < bucketCount; i++)
            new (buckets + i) List;
        this->bucketCount = bucketCount;
    }
    HashTable (const HashTable&) = delete;
    HashTable& operator= (const HashTable&) = delete;
    virtual ~HashTable ()
    {
        for (int32 i = 0; i < bucketCount; i++)
            buckets[i].~List ();
        tyx_free (buckets);
    }

    int32 countBuckets () const { return bucketCount; }    ///< buckets in the table
    int32 count () const { return entryCount; }             ///< entries in the table
    const List& getBucket (int32 index) const { return buckets[index]; }    ///< index in 0..countBuckets-1

    /// Appends the entry to its bucket; false when out of memory.
    [[nodiscard]] bool add (const Entry& entry)
    {
        List* bucket = bucketFor (entry.key);
        if (!bucket || !bucket->append (entry))
            return false;
        entryCount++;
        return true;
    }

    /// The first entry with an equal key, or a shared empty entry (whose value is empty) when there is none.
    const Entry& lookup (const Key& key) const
    {
        if (List* bucket = bucketFor (key))
            for (auto* node = bucket->getHead (); node; node = node->next)
                if (node->item.key == key)
                    return node->item;
        return LinkedList<Entry>::emptyItem ();
    }

    /// Whether an entry has an equal key.
    bool contains (const Key& key) const
    {
        if (List* bucket = bucketFor (key))
            for (auto* node = bucket->getHead (); node; node = node->next)
                if (node->item.key == key)
                    return true;
        return false;
    }

    /// Removes the first entry with an equal key; false when there is none.
    bool remove (const Key& key)
    {
        if (List* bucket = bucketFor (key))
            for (auto* node = bucket->getHead (); node; node = node->next)
                if (node->item.key == key)
                {
                    bucket->removeNode (node);
                    entryCount--;
                    return true;
                }
        return false;
    }

    /// Removes every entry.
    void removeAll ()
    {
        for (int32 i = 0; i < bucketCount; i++)
            buckets[i].removeAll ();
        entryCount = 0;
    }

private:
    int32 bucketCount = 0;
    List* buckets = nullptr;
    HashFunction hash;
    int32 entryCount = 0;

    List* bucketFor (const Key& key) const
    {
        if (bucketCount == 0)
            return nullptr;
        int32 index = hash (key, bucketCount);
        // a bad hash function must not reach outside the bucket array
        if (index < 0 || index >= bucketCount)
            index = static_cast<int32> (static_cast<uint32> (index) % static_cast<uint32> (bucketCount));
        return buckets + index;
    }
};

/// A map in buckets of vectors: each bucket is a Vector of associations.
template <class K, class V>
class HashMap
{
public:
    /// One key/value pair of a bucket.
    struct Pair
    {
        K key {};
        V value {};

        bool operator== (const Pair& other) const { return key == other.key && value == other.value; }
    };
    using HashFunction = int32 (*) (const K& key, int32 bucketCount);

    /// A map of bucketCount buckets (at least 1); a null hash function maps integral keys by their value.
    explicit HashMap (int32 bucketCount = 64, HashFunction hash = nullptr)
    : hash (hash ? hash : &defaultHash)
    {
        if (bucketCount < 1)
            bucketCount = 1;
        uint64 bytes = uint64 (bucketCount) * sizeof (Vector<Pair>);
        if (bytes > 0xffffffffu)
            return;
        buckets = static_cast<Vector<Pair>*> (tyx_malloc (static_cast<uint32> (bytes)));
        if (!buckets)
            return;
        for (int32 i = 0; i < bucketCount; i++)
            new (buckets + i) Vector<Pair> (4);
        this->bucketCount = bucketCount;
    }
    HashMap (const HashMap&) = delete;
    HashMap& operator= (const HashMap&) = delete;
    virtual ~HashMap ()
    {
        for (int32 i = 0; i < bucketCount; i++)
            buckets[i].~Vector<Pair> ();
        tyx_free (buckets);
    }

    int32 count () const { return entryCount; }    ///< associations in the map

    /// Sets the value under the key, replacing an earlier one; false when out of memory.
    [[nodiscard]] bool add (const K& key, const V& value)
    {
        Vector<Pair>* bucket = bucketFor (key);
        if (!bucket)
            return false;
        for (Pair& pair : *bucket)
            if (pair.key == key)
            {
                pair.value = value;
                return true;
            }
        if (!bucket->add (Pair {key, value}))
            return false;
        entryCount++;
        return true;
    }

    /// The value under the key, or the empty value.
    const V& lookup (const K& key) const
    {
        static const V empty {};
        if (Vector<Pair>* bucket = bucketFor (key))
            for (const Pair& pair : *bucket)
                if (pair.key == key)
                    return pair.value;
        return empty;
    }

    /// Removes the association under the key; false when there is none.
    bool remove (const K& key)
    {
        if (Vector<Pair>* bucket = bucketFor (key))
            for (int32 i = 0; i < bucket->count (); i++)
                if (bucket->at (i).key == key)
                {
                    bucket->removeAt (i);
                    entryCount--;
                    return true;
                }
        return false;
    }

    /// Removes every association and frees the buckets' storage.
    void removeAll ()
    {
        for (int32 i = 0; i < bucketCount; i++)
            buckets[i].removeAll ();
        entryCount = 0;
    }

private:
    int32 bucketCount = 0;
    Vector<Pair>* buckets = nullptr;
    HashFunction hash;
    int32 entryCount = 0;

    static int32 defaultHash (const K& key, int32 count)
    {
        if constexpr (std::is_integral_v<K> || std::is_enum_v<K>)
            return static_cast<int32> (static_cast<uint64> (key) % static_cast<uint64> (count));
        else
            return 0;   // keys without a hash function share one bucket: correct, only slow
    }

    Vector<Pair>* bucketFor (const K& key) const
    {
        if (bucketCount == 0)
            return nullptr;
        int32 index = hash (key, bucketCount);
        if (index < 0 || index >= bucketCount)
            index = static_cast<int32> (static_cast<uint32> (index) % static_cast<uint32> (bucketCount));
        return buckets + index;
    }
};

} // namespace Tyx
