/*
 * Keeps key/value pairs of type S in the order they were added and finds them with keys of type K
 * by a linear scan, comparing with String::compare or strcmp/strcasecmp as `caseSensitive` says.
 * Each pair is its own tyx_malloc block built in place, and the pointer array grows through
 * tyx_realloc. A lookup that misses answers the shared empty text that DictionaryKeys::empty picks
 * by overload on a null K pointer. Copying is deleted because the object owns these raw blocks.
 */
#pragma once

// Library-internal: the storage and search of both string dictionaries.

#include "tyx/TextLib.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

#include <cstring>
#include <new>
#include <strings.h>

namespace Tyx {

namespace DictionaryKeys {

inline bool equal (const String& a, const String& b, bool caseSensitive)
{
    return a.compare (b, caseSensitive) == 0;
}

inline bool equal (const CString& a, const CString& b, bool caseSensitive)
{
    return caseSensitive ? std::strcmp (a.str (), b.str ()) == 0 : ::strcasecmp (a.str (), b.str ()) == 0;
}

/// The process-wide empty texts that lookups answer for a missing entry.
inline const String& empty (const String*)
{
    // A function-local static: built on the first call and shared by every dictionary of Strings.
    static const String emptyString;
    return emptyString;
}

inline const CString& empty (const CString*)
{
    return CString::kEmpty;
}

} // namespace DictionaryKeys

/// An ordered list of key/value pairs of type S, searched with keys of type K (S or a base of it).
/// Pairs live in the library's heap; the array of pointers grows in steps of five.
template <class S, class K>
class TextDictionary
{
public:
    struct StringPair
    {
        S key;
        S value;
    };

    TextDictionary () = default;
    ~TextDictionary () { removeAll (); }
    TextDictionary (const TextDictionary&) = delete;
    TextDictionary& operator= (const TextDictionary&) = delete;

    // Read on every find, so changing it affects later lookups only; find still answers the first
    // match in insertion order.
    bool caseSensitive = true;

    int32 count () const { return entryCount; }

    const K& keyAt (int32 index) const
    {
        // An index out of range answers the empty text instead of failing; the cast to K needs K
        // to be S or a base of S.
        return index >= 0 && index < entryCount ? static_cast<const K&> (entries[index]->key) : emptyText ();
    }

    const K& valueAt (int32 index) const
    {
        return index >= 0 && index < entryCount ? static_cast<const K&> (entries[index]->value) : emptyText ();
    }

    // Linear in the count; -1 when no key matches.
    int32 find (const K& key) const
    {
        for (int32 i = 0; i < entryCount; i++)
            if (DictionaryKeys::equal (entries[i]->key, key, caseSensitive))
                return i;
        return -1;
    }

    const K& lookup (const K& key) const
    {
        int32 index = find (key);
        return index >= 0 ? static_cast<const K&> (entries[index]->value) : emptyText ();
    }

    // Only the value of the first match is replaced, and the stored key keeps its spelling even
    // when the comparison ignores case.
    tresult set (const K& key, const K& value)
    {
        int32 index = find (key);
        if (index < 0)
            return append (key, value);
        entries[index]->value = value;
        return kResultOk;
    }

    tresult append (const K& key, const K& value)
    {
        if (entryCount == capacity)
        {
            // Capacity goes 0, 5, 10 and so on. Working in int64 and capping the byte size at
            // INT32_MAX keeps the uint32 passed to tyx_realloc from wrapping; on failure the old
            // array and count stay as they were.
            const int64 newCapacity = static_cast<int64> (capacity) + kGrowth;
            const int64 bytes = newCapacity * static_cast<int64> (sizeof (StringPair*));
            if (bytes > INT32_MAX)
                return kOutOfMemory;
            void* grown = tyx_realloc (entries, static_cast<uint32> (bytes));
            if (!grown)
                return kOutOfMemory;
            entries = static_cast<StringPair**> (grown);
            capacity = static_cast<int32> (newCapacity);
        }
        void* block = tyx_malloc (sizeof (StringPair));
        if (!block)
            return kOutOfMemory;
        // Placement new over the tyx_malloc block; S (key) builds a full S from the K given.
        entries[entryCount++] = new (block) StringPair {S (key), S (value)};
        return kResultOk;
    }

    void remove (const K& key)
    {
        int32 index = find (key);
        if (index < 0)
            return;
        // Later pointers shift down one place to keep the order; the capacity is not shrunk.
        destroy (entries[index]);
        for (int32 i = index + 1; i < entryCount; i++)
            entries[i - 1] = entries[i];
        entryCount--;
    }

    void removeAll ()
    {
        for (int32 i = 0; i < entryCount; i++)
            destroy (entries[i]);
        // Everything returns to zero, so a later append starts again from a fresh array.
        tyx_free (entries);
        entries = nullptr;
        entryCount = 0;
        capacity = 0;
    }

private:
    static constexpr int32 kGrowth = 5;

    StringPair** entries = nullptr;
    int32 entryCount = 0;
    int32 capacity = 0;

    static const K& emptyText () { return DictionaryKeys::empty (static_cast<const K*> (nullptr)); }

    // Undoes the placement new of append: an explicit destructor call, then tyx_free of the block.
    static void destroy (StringPair* pair)
    {
        pair->~StringPair ();
        tyx_free (pair);
    }
};

} // namespace Tyx
