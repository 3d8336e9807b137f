#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class CString;
class FileType;
class ICommandHandler;
class IUrl;
struct CommandDescription;
struct CommandMsg;
struct KeyEvent;

/// The commands the program knows, their key bindings, and the dispatch of commands to the handlers.
///
/// Command files (XML; the format is described in platform/gui/commands/README.md): categories of commands
/// with titles, flags and default key bindings. The key mapping file lists each command's bindings.
class ICommandTable : public IUnknown
{
public:
    /// Flags of loadCommands.
    enum LoadFlags : int32
    {
        kLoadKeyBindings = 1 << 0       ///< take the file's default key bindings too
    };

    /// Modes of execute.
    enum ExecuteMode : int32
    {
        kCheckOnly = 0,                 ///< only ask whether a handler would take it
        kExecute = 1
    };

    /// Reads a command file and registers its commands. A file that cannot be read, is not well-formed or
    /// breaks the format registers nothing; the reason is logged with its line and column. kResultOk, or
    /// kResultFailed.
    virtual tresult loadCommands (const IUrl& url, int32 flags) = 0;
    /// Registers a command; a second registration of one category and name replaces titles and flags and
    /// keeps the key bindings.
    virtual tresult registerCommand (const CommandDescription& command) = 0;
    /// Adds a handler (not retained: the caller unregisters it before it goes); handlers are asked in order.
    virtual tresult registerHandler (ICommandHandler* handler) = 0;
    virtual tresult unregisterHandler (ICommandHandler* handler) = 0;
    /// Hands the command to each handler that takes its category until one handles it; kCheckOnly sets the
    /// message's check-only flag. True when handled.
    virtual bool execute (const CommandMsg& message, int32 mode) = 0;
    /// The type of key mapping files; its extension names them.
    virtual const FileType& getKeyMappingFileType () = 0;
    /// Writes every command's key bindings to the file, replacing it atomically; kResultOk or kResultFailed.
    virtual tresult saveKeyMapping (const IUrl& url) = 0;

    // What the table holds
    virtual int32 countCommands () = 0;                                     ///< in registration order
    virtual bool getCommand (int32 index, CommandDescription& command) = 0; ///< false outside 0..count-1
    /// The bindings of a command, in order; 0 for an unknown command.
    virtual int32 countKeyBindings (const CString& category, const CString& name) = 0;
    virtual bool getKeyBinding (const CString& category, const CString& name, int32 index, KeyEvent& key) = 0;
    /// Binds a key to a command (as the command editor does); false for an unknown command.
    virtual bool addKeyBinding (const CString& category, const CString& name, const KeyEvent& key) = 0;

    static constexpr UIDBytes iid = uidFromText ("{fde63b0b-c7dd-42d5-8af5-481ab295479c}");
};

} // namespace Tyx
