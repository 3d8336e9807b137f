#pragma once

#include "core/containers/LinkedList.h"
#include "tyx/base/Types.h"

namespace Tyx {

class ICommandTable;

/// The process-wide list of the program's commands, filled by the static initialisers of the component files
/// (one entry per row of each command table) so that menus, shortcuts and the command editor know every command
/// before any component exists. The application hands it to the GUI module's command table at start-up.
class CommandRegistry
{
public:
    /// Flags of an entry; the others travel to the command table unchanged.
    enum Flags : int32
    {
        kNoRegistry = 1 << 2 ///< the row is answered by its component but never registered
    };

    /// One command; the texts are static and not copied.
    struct Entry
    {
        const char* category = nullptr; ///< "File", "Help" ...
        const char* name = nullptr;     ///< "Quit"
        int32 flags = 0;
    };

    /// Appends an entry; nothing for a null or empty name or for flags with kNoRegistry. The texts must be static.
    static void add (const char* category, const char* name, int32 flags);

    /// Hands every entry in list order to the command table, with its category and name translated in the
    /// scope "Command" (the key itself when the string table has none). Null: the GUI module's command table.
    static void registerAll (ICommandTable* table = nullptr);

    /// The entries in the order of the add calls (allocated on the first add, freed at process exit).
    static const LinkedList<Entry>& getEntries ();
};

} // namespace Tyx
