#pragma once

#include "tyx/TextLib.h"
#include "tyx/base/Types.h"

#include <new>
#include <utility>

namespace Tyx {

/// A growable array of values that grows by a fixed step. Storage comes from the library's heap; items are
/// constructed in place, so value types with their own resources (Variant, FileType) are safe to keep.
template <class T>
class Vector
{
public:
    explicit Vector (int32 growStep = 10) : growStep (growStep > 0 ? growStep : 1) {}
    /// Copies the items; a copy (or assignment) that runs out of memory is left empty, having no way to answer.
    Vector (const Vector& other) : growStep (other.growStep) { static_cast<void> (copyFrom (other)); }
    Vector& operator= (const Vector& other) { if (this != &other) static_cast<void> (copyFrom (other)); return *this; }
    virtual ~Vector () { freeAll (); }

    int32 count () const { return itemCount; }                         ///< items in use
    int32 getCapacity () const { return capacity; }                    ///< items that fit without growing
    int32 getGrowStep () const { return growStep; }                    ///< the growth unit in items
    void setGrowStep (int32 step) { growStep = step > 0 ? step : 1; }  ///< steps below 1 count as 1
    bool isEmpty () const { return itemCount == 0; }                   ///< no items
    T* getItems () const { return items; }                             ///< the storage; null when the capacity is 0

    /// Changes the capacity (rounded up to a multiple of the grow step); items beyond it are dropped.
    /// A capacity below 1 frees everything. False, with the vector unchanged, when memory runs out.
    [[nodiscard]] bool resize (int32 newCapacity)
    {
        if (newCapacity == capacity)
            return true;
        if (newCapacity < 1)
        {
            freeAll ();
            return true;
        }
        int64 rounded = (int64 (newCapacity) + growStep - 1) / growStep * growStep;
        if (rounded == capacity)
            return true;
        uint64 bytes = uint64 (rounded) * sizeof (T);
        if (rounded > 0x7fffffff || bytes > 0xffffffffu)
            return false;
        T* newItems = static_cast<T*> (tyx_malloc (static_cast<uint32> (bytes)));
        if (!newItems)
            return false;
        int32 kept = itemCount < rounded ? itemCount : static_cast<int32> (rounded);
        for (int32 i = 0; i < kept; i++)
            new (newItems + i) T (std::move (items[i]));
        destroyItems (items, itemCount);
        tyx_free (items);
        items = newItems;
        itemCount = kept;
        capacity = static_cast<int32> (rounded);
        return true;
    }

    /// Appends the item, growing by one step when full; false when growing failed.
    [[nodiscard]] bool add (const T& item) { return insertAt (itemCount, item); }

    /// Inserts the item before the index (count appends); false for an index outside 0..count or on failure.
    [[nodiscard]] bool insertAt (int32 index, const T& item)
    {
        if (index < 0 || index > itemCount)
            return false;
        T copy (item);      // the item may live in this vector, which growing moves
        if (itemCount >= capacity && !resize (itemCount + 1))
            return false;
        if (index == itemCount)
            new (items + itemCount) T (std::move (copy));
        else
        {
            new (items + itemCount) T (std::move (items[itemCount - 1]));
            for (int32 i = itemCount - 1; i > index; i--)
                items[i] = std::move (items[i - 1]);
            items[index] = std::move (copy);
        }
        itemCount++;
        return true;
    }

    /// Removes the first item equal to this one; later items move down. False when none is equal.
    bool remove (const T& item)
    {
        int32 i = index (item);
        return i >= 0 && removeAt (i);
    }

    /// Removes the item at the index; false outside 0..count-1.
    bool removeAt (int32 index)
    {
        if (index < 0 || index >= itemCount)
            return false;
        for (int32 i = index; i < itemCount - 1; i++)
            items[i] = std::move (items[i + 1]);
        items[--itemCount].~T ();
        return true;
    }

    /// Frees every item and the storage.
    void removeAll () { freeAll (); }

    /// The index of the first item equal to this one, or -1.
    int32 index (const T& item) const
    {
        for (int32 i = 0; i < itemCount; i++)
            if (items[i] == item)
                return i;
        return -1;
    }

    bool contains (const T& item) const { return index (item) >= 0; }  ///< an item is equal to this one

    /// The item, or a shared empty value outside 0..count-1.
    const T& at (int32 index) const
    {
        static const T empty {};
        return index >= 0 && index < itemCount ? items[index] : empty;
    }
    const T& operator[] (int32 index) const { return at (index); }     ///< at

    /// Replaces the item at the index; false outside 0..count-1.
    bool setAt (int32 index, const T& item)
    {
        if (index < 0 || index >= itemCount)
            return false;
        items[index] = item;
        return true;
    }

    /// Takes the other's grow step, capacity and a copy of its items (pointers are copied, nothing is retained).
    /// False, with this vector emptied, when memory runs out.
    [[nodiscard]] bool copyFrom (const Vector& other)
    {
        if (&other == this)
            return true;
        freeAll ();
        growStep = other.growStep;
        if (other.capacity == 0)
            return true;
        if (!resize (other.capacity))
            return false;
        for (int32 i = 0; i < other.itemCount; i++)
            new (items + i) T (other.items[i]);
        itemCount = other.itemCount;
        return true;
    }

    /// Exchanges storage, counts and grow steps with the other vector.
    void swap (Vector& other)
    {
        std::swap (items, other.items);
        std::swap (itemCount, other.itemCount);
        std::swap (capacity, other.capacity);
        std::swap (growStep, other.growStep);
    }

    T* begin () const { return items; }                    ///< for range-for over the items in use
    T* end () const { return items + itemCount; }

private:
    T* items = nullptr;
    int32 itemCount = 0;
    int32 capacity = 0;
    int32 growStep;

    void freeAll ()
    {
        destroyItems (items, itemCount);
        tyx_free (items);
        items = nullptr;
        itemCount = capacity = 0;
    }

    static void destroyItems (T* block, int32 n)
    {
        for (int32 i = 0; i < n; i++)
            block[i].~T ();
    }
};

/// Walks a vector by index. Holds no reference: the vector must outlive it.
template <class T>
class VectorIterator
{
public:
    explicit VectorIterator (const Vector<T>& vector) : vector (vector) {}

    void first () { index = 0; }                                                ///< back to the first item
    void last () { index = vector.count () - 1; }                               ///< to the last item
    bool done () const { return index < 0 || index >= vector.count (); }        ///< outside the items
    /// The item at the index (the empty value when past the end), then one step on.
    const T& next ()
    {
        const T& item = vector.at (index);
        if (index < 0x7fffffff)
            index++;
        return item;
    }
    /// The item at the index (the empty value outside the items), then one step back.
    const T& previous ()
    {
        const T& item = vector.at (index);
        if (index > -0x7fffffff)
            index--;
        return item;
    }

protected:
    const Vector<T>& vector;
    int32 index = 0;
};

} // namespace Tyx
