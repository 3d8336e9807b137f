/*
 * Implements the string table's entries, the lists that hold them and the table's lookup. The key
 * mode given to an entry decides whether its key is borrowed, copied or adopted, and so whether
 * the destructor frees it. Entries are allocated and freed in the library heap through their own
 * operator new and delete. A list owns its entries through nodes appended at the tail and deletes
 * them in removeAll. The table picks a bucket with HashCString of the key modulo the bucket count,
 * both when inserting through hashEntry and in lookup, so the two must agree.
 */
#include "strings/StringTable.h"

#include <cstring>

namespace Tyx {

//************************************************************************************************
// StringEntry
//************************************************************************************************

StringEntry::StringEntry (const char* key, KeyMode mode)
{
    // Only kAdoptKey and a successful kCopyKey set ownsKey, and ownsKey is what makes the
    // destructor free the key.
    switch (mode)
    {
    case kBorrowKey:
        this->key = key;
        break;
    case kAdoptKey:
        this->key = key;
        ownsKey = true;
        break;
    case kCopyKey:
        // A null key, an oversized key or a failed allocation leaves key null, which hasKey
        // reports.
        if (key)
        {
            std::size_t size = std::strlen (key) + 1;
            // tyx_malloc takes a 32-bit size, so longer keys are not copied.
            if (size > UINT32_MAX)
                break;
            if (auto* copy = static_cast<char*> (tyx_malloc (static_cast<uint32> (size))))
            {
                std::memcpy (copy, key, size);
                this->key = copy;
                ownsKey = true;
            }
        }
        break;
    }
}

StringEntry::~StringEntry ()
{
    if (ownsKey)
        tyx_free (const_cast<char*> (key));
}

void* StringEntry::operator new (std::size_t size) noexcept
{
    // Answers null instead of throwing, so every new-expression of an entry has to be checked.
    if (size > UINT32_MAX)
        return nullptr;
    return tyx_malloc (static_cast<uint32> (size));
}

void StringEntry::operator delete (void* block) noexcept
{
    tyx_free (block);
}

//************************************************************************************************
// StringEntryList
//************************************************************************************************

bool StringEntryList::append (StringEntry* entry)
{
    auto* node = static_cast<Node*> (tyx_malloc (sizeof (Node)));
    if (!node)
        return false;
    *node = {entry, nullptr, tail};
    // Nodes link both ways, but find and removeAll walk only the next links from the head.
    if (tail)
        tail->next = node;
    else
        head = node;
    tail = node;
    return true;
}

StringEntry* StringEntryList::find (const char* key) const
{
    if (!key)
        return nullptr;
    // Entries without a key are skipped. With duplicate keys the oldest entry, nearest the head,
    // is the one found.
    for (Node* node = head; node; node = node->next)
        if (node->entry->getKey () && std::strcmp (node->entry->getKey (), key) == 0)
            return node->entry;
    return nullptr;
}

void StringEntryList::removeAll ()
{
    Node* node = head;
    // Head and tail are reset first, so the list reads as empty while it is torn down. Each entry
    // is deleted through its virtual destructor, which frees an owned key.
    head = tail = nullptr;
    while (node)
    {
        Node* next = node->next;
        delete node->entry;
        tyx_free (node);
        node = next;
    }
}

//************************************************************************************************
// StringTable
//************************************************************************************************

namespace {

int32 hashEntry (StringEntry* const& entry, int32 bucketCount)
{
    // Must pick the same bucket as lookup does for a bare key.
    return HashCString (entry->getKey ()) % bucketCount;
}

} // namespace

StringTable::StringTable (int32 bucketCount)
: BucketTable (bucketCount, hashEntry)
{}

StringTable* StringTable::create (int32 bucketCount)
{
    auto* table = new StringTable (bucketCount);
    // A table whose buckets could not be allocated is released here, not handed out.
    if (table && !table->isValid ())
    {
        table->release ();
        return nullptr;
    }
    return table;
}

StringEntry* StringTable::lookup (const char* key)
{
    if (!buckets || !key)
        return nullptr;
    // Same bucket choice as hashEntry. A table without buckets or a null key finds nothing.
    return buckets[HashCString (key) % bucketCount].find (key);
}

} // namespace Tyx
