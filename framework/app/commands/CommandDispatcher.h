#pragma once

#include "app/commands/CommandRegistry.h"
#include "tyx/app/commands/CommandMsg.h"

#include <cstring>

namespace Tyx {

/// The static command table of a component class T: rows of category, name, handler and flags, ended by a row
/// without category. T derives from CommandDispatcher<T> and defines `static const CommandDispatcher<T>::Row
/// commandTable[]`; its source file hands the rows to the command registry from its static initialiser
/// (registerCommands), and its interpretCommand calls dispatchCommand.
template <class T>
class CommandDispatcher
{
public:
    /// A handler of a row; it receives the message with its check-only flag.
    using Handler = bool (T::*) (const CommandMsg& message);

    /// One row: a command and its handler. An empty name takes every command of the category.
    struct Row
    {
        const char* category; ///< null ends the table
        const char* name;
        Handler handler;
        int32 flags; ///< kNoRegistry keeps it out of the registry; the rest goes to the command table
    };

    /// The first row whose category equals the message's and whose name is empty or equals the message's
    /// (exact comparisons) gets the message, and its answer is the answer: later rows are never tried, even when
    /// it answers false. False when no row matches.
    bool dispatchCommand (const CommandMsg& message)
    {
        return dispatch (*static_cast<T*> (this), T::commandTable, message);
    }

    /// The rows of a table over an object.
    static bool dispatch (T& target, const Row* rows, const CommandMsg& message)
    {
        for (const Row* row = rows; row && row->category; row++)
        {
            if (std::strcmp (row->category, message.category.str ()) != 0)
                continue;
            if (row->name && *row->name && std::strcmp (row->name, message.name.str ()) != 0)
                continue;
            return row->handler ? (target.*(row->handler)) (message) : false;
        }
        return false;
    }

    /// Hands every row of T's table, in order, to the command registry (which skips kNoRegistry rows and rows
    /// without name). Called from the static initialiser of T's source file; answers true.
    static bool registerCommands ()
    {
        for (const Row* row = T::commandTable; row->category; row++)
            CommandRegistry::add (row->category, row->name, row->flags);
        return true;
    }

protected:
    ~CommandDispatcher () = default;
};

} // namespace Tyx
