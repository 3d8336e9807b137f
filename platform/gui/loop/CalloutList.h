#pragma once

#include "tyx/base/Types.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Tyx::Gui {

/// Borrowed items that are called in turn (timer tasks, command handlers), where a called item may add or
/// remove any item, itself included: items added during a walk wait for the next one, and a removed item is
/// only marked until the outermost walk ends, so it is never called again and the indices stay valid.
template <class T>
class CalloutList
{
public:
    /// Lists the item; false when it is null or listed already.
    bool add (T* item)
    {
        if (!item || contains (item))
            return false;
        entries.push_back ({item, false});
        return true;
    }

    /// Takes the item out; false when it was not listed.
    bool remove (T* item)
    {
        bool found = false;
        for (auto& entry : entries)
            if (entry.item == item && !entry.removed)
                entry.removed = found = true;
        sweep ();
        return found;
    }

    /// Takes every item out.
    void clear ()
    {
        for (auto& entry : entries)
            entry.removed = true;
        sweep ();
    }

    /// Whether the item is listed.
    bool contains (const T* item) const
    {
        return std::any_of (entries.begin (), entries.end (),
                            [item] (const Entry& entry) { return entry.item == item && !entry.removed; });
    }

    /// The number of listed items.
    int32 count () const
    {
        return static_cast<int32> (std::count_if (entries.begin (), entries.end (), [] (const Entry& entry) { return !entry.removed; }));
    }

    /// Calls `call (item, stillListed)` for each item listed when the walk begins, while it is still listed,
    /// until a call answers true; `stillListed ()` tells a call that calls out twice whether the item is still
    /// there. Answers whether a call answered true.
    template <class Call>
    bool walk (Call&& call)
    {
        depth++;
        bool taken = false;
        const size_t size = entries.size ();
        for (size_t i = 0; i < size && i < entries.size () && !taken; i++)
            if (!entries[i].removed)
                taken = call (entries[i].item, [this, i] { return !entries[i].removed; });
        depth--;
        sweep ();
        return taken;
    }

    /// Calls `visit (item)` for each listed item, for reading only: it must not call out.
    template <class Visit>
    void forEachListed (Visit&& visit) const
    {
        for (const auto& entry : entries)
            if (!entry.removed)
                visit (entry.item);
    }

private:
    struct Entry
    {
        T* item;            ///< not retained
        bool removed;       ///< removed during a walk; erased when the outermost walk ends
    };

    std::vector<Entry> entries;
    int32 depth = 0;        ///< a called item may start a nested walk (a modal dialog's loop)

    void sweep ()
    {
        if (depth == 0)
            std::erase_if (entries, [] (const Entry& entry) { return entry.removed; });
    }
};

} // namespace Tyx::Gui
