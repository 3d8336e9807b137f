/*
 * Declares the command table. It holds CommandEntry records, the same shape CommandFileReader
 * produces, together with the registered handlers and the key-mapping file type. The public
 * lookups and registrations rely on the private find and enter.
 */
#pragma once

#include "commands/CommandFileReader.h"
#include "loop/CalloutList.h"
#include "tyx/gui/ICommandTable.h"
#include "tyx/base/Unknown.h"
#include "tyx/core/filetypes/FileType.h"

#include <vector>

namespace Tyx::Gui {

/// The registered commands with their key bindings, and the dispatch of commands to the program's handlers.
class CommandTable : public Unknown, public ICommandTable
{
public:
    CommandTable ();

    /// The module ends: commands and handlers are forgotten.
    void end ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ICommandTable
    tresult loadCommands (const IUrl& url, int32 flags) override;
    tresult registerCommand (const CommandDescription& command) override;
    tresult registerHandler (ICommandHandler* handler) override;
    tresult unregisterHandler (ICommandHandler* handler) override;
    bool execute (const CommandMsg& message, int32 mode) override;
    const FileType& getKeyMappingFileType () override { return keyMappingType; }
    tresult saveKeyMapping (const IUrl& url) override;
    int32 countCommands () override { return static_cast<int32> (commands.size ()); }
    bool getCommand (int32 index, CommandDescription& command) override;
    int32 countKeyBindings (const CString& category, const CString& name) override;
    bool getKeyBinding (const CString& category, const CString& name, int32 index, KeyEvent& key) override;
    bool addKeyBinding (const CString& category, const CString& name, const KeyEvent& key) override;

private:
    // These are indexed by countCommands and getCommand in first-registration order, with each
    // category/name pair listed once.
    std::vector<CommandEntry> commands;
    // Handlers in registration order; each execute call offers the command to them.
    CalloutList<ICommandHandler> handlers;
    // Configured in the constructor and returned by getKeyMappingFileType.
    FileType keyMappingType;

    // Returns null when no entry has that category and name.
    CommandEntry* find (const CString& category, const CString& name);
    // Inserts a new entry or updates an existing one, and returns it.
    CommandEntry& enter (const CommandDescription& command);
};

} // namespace Tyx::Gui
