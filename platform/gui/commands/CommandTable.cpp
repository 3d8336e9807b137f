/*
 * Holds commands in a vector in the order they were first entered, identified by their category
 * and name. They come from command files and from registerCommand. enter merges a repeated
 * description into the existing entry and keeps its key bindings. Handlers sit in a CalloutList,
 * and execute offers each command to them. saveKeyMapping writes all bindings as XML through an
 * atomic stream. end clears both lists.
 */
#include "commands/CommandTable.h"

#include "commands/KeyText.h"
#include "tyx/app/commands/ICommandHandler.h"
#include "tyx/system/IFileUtilities.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/SystemModule.h"
#include "tyx/TextLib.h"
#include "tyx/writers/IXmlWriter.h"
#include "tyx/xml/IStringDictionary.h"
#include "tyx/core/url/IUrl.h"

#include <algorithm>

namespace Tyx::Gui {

CommandTable::CommandTable ()
{
    // Only FileType's inline members are used here: its other code belongs to the program.
    keyMappingType.setDescription ("Key Mapping");
    keyMappingType.setExtension ("keymapping");
    keyMappingType.setMimeType ("text/xml");
}

tresult CommandTable::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ICommandTable> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void CommandTable::end ()
{
    commands.clear ();
    handlers.clear ();
}

CommandEntry* CommandTable::find (const CString& category, const CString& name)
{
    // The search is linear. Because enter keeps each category/name pair unique, at most one entry
    // matches.
    for (auto& entry : commands)
        if (entry.description.category == category && entry.description.name == name)
            return &entry;
    return nullptr;
}

CommandEntry& CommandTable::enter (const CommandDescription& command)
{
    // A known command gets its titles and flags replaced but keeps its key bindings, so
    // registering again does not lose bindings loaded from a file.
    if (CommandEntry* existing = find (command.category, command.name))
    {
        existing->description.categoryTitle = command.categoryTitle;
        existing->description.nameTitle = command.nameTitle;
        existing->description.flags = command.flags;
        return *existing;
    }
    // The returned reference is only valid until the next entry is pushed, since the vector may
    // reallocate.
    commands.push_back ({command, {}});
    return commands.back ();
}

tresult CommandTable::loadCommands (const IUrl& url, int32 flags)
{
    auto reader = makeAuto<CommandFileReader> ();
    // When the file cannot be read, the table is left untouched and the reader's error is logged.
    if (!reader->read (url))
    {
        String message ("Command file not loaded: ");
        message.append (reader->getError ());
        GetLogger ()->log (kLogError, message);
        return kResultFailed;
    }
    for (const auto& entry : reader->getCommands ())
    {
        CommandEntry& command = enter (entry.description);
        // Bindings are appended after those the command already has. Loading the same file twice
        // with this flag therefore lists each key twice.
        if (flags & kLoadKeyBindings)
            command.keys.insert (command.keys.end (), entry.keys.begin (), entry.keys.end ());
    }
    return kResultOk;
}

tresult CommandTable::registerCommand (const CommandDescription& command)
{
    // Commands without a category or a name are refused; such pairs could not be looked up.
    if (command.category.isEmpty () || command.name.isEmpty ())
        return kInvalidArgument;
    enter (command);
    return kResultOk;
}

tresult CommandTable::registerHandler (ICommandHandler* handler)
{
    if (!handler)
        return kInvalidArgument;
    return handlers.add (handler) ? kResultOk : kResultFalse;
}

tresult CommandTable::unregisterHandler (ICommandHandler* handler)
{
    return handlers.remove (handler) ? kResultOk : kResultFalse;
}

bool CommandTable::execute (const CommandMsg& message, int32 mode)
{
    CommandMsg command = message;
    // The flag is set on the copy, so the caller's message is not changed.
    if (mode == kCheckOnly)
        command.flags |= CommandMsg::kCheckOnly;

    // A handler may register or unregister handlers, itself included: handlers added meanwhile are not
    // asked, removed ones are skipped.
    return handlers.walk ([&command] (ICommandHandler* handler, auto stillListed) {
        // A handler is asked to interpret only if it accepts the category and is still registered
        // after that check. The short-circuit keeps that order.
        return handler->checkCommandCategory (command.category) && stillListed () && handler->interpretCommand (command);
    });
}

tresult CommandTable::saveKeyMapping (const IUrl& url)
{
    AutoPtr<IAtomicFileStream> stream = adopt (GetFileUtilities ()->openAtomicStream (url));
    AutoPtr<IXmlWriter> writer = adopt (CreateXmlWriter ());
    AutoPtr<IStringDictionary> attributes = adopt (CreateStringDictionary ());
    // If any of the three objects is missing, nothing is written.
    if (!stream || !writer || !attributes)
        return kResultFailed;

    bool written = writer->beginDocument (stream, Encoding::kUTF8) == kResultOk
                   && writer->startElement ("KeyMapping", nullptr, false) == kResultOk;
    for (const auto& command : commands)
    {
        // After the first failed write, the remaining commands are not written.
        if (!written)
            break;
        String category;
        String name;
        command.description.category.toString (category, Encoding::kUTF8);
        command.description.name.toString (name, Encoding::kUTF8);
        attributes->removeAll ();
        attributes->append ("category", category);
        attributes->append ("name", name);
        // A command without keys is written as an empty element, so the end tag at 499 is only
        // written for commands with keys.
        written = writer->startElement ("Command", attributes, command.keys.empty ()) == kResultOk;
        for (const auto& key : command.keys)
        {
            String code;
            // Keys that KeyText::format cannot name are left out of the file.
            if (!written || !KeyText::format (code, key))
                continue;
            attributes->removeAll ();
            attributes->append ("code", code);
            written = writer->startElement ("Key", attributes, true) == kResultOk;
        }
        if (written && !command.keys.empty ())
            written = writer->endElement ("Command") == kResultOk;
    }
    if (written)
        written = writer->endElement ("KeyMapping") == kResultOk;
    // The document is closed after a failure too; the target stays as it was unless everything got through.
    const bool ended = writer->endDocument () == kResultOk;
    // commit is only attempted when writing and closing both succeeded.
    if (!written || !ended || !stream->commit ())
    {
        String name;
        url.getUrl (name, false);
        GetLogger ()->log (kLogError, String ("Key mapping not saved: ").append (name));
        return kResultFailed;
    }
    return kResultOk;
}

bool CommandTable::getCommand (int32 index, CommandDescription& command)
{
    if (index < 0 || index >= countCommands ())
        return false;
    command = commands[static_cast<size_t> (index)].description;
    return true;
}

int32 CommandTable::countKeyBindings (const CString& category, const CString& name)
{
    const CommandEntry* entry = find (category, name);
    // An unknown command reports zero bindings rather than an error.
    return entry ? static_cast<int32> (entry->keys.size ()) : 0;
}

bool CommandTable::getKeyBinding (const CString& category, const CString& name, int32 index, KeyEvent& key)
{
    const CommandEntry* entry = find (category, name);
    if (!entry || index < 0 || static_cast<size_t> (index) >= entry->keys.size ())
        return false;
    key = entry->keys[static_cast<size_t> (index)];
    return true;
}

bool CommandTable::addKeyBinding (const CString& category, const CString& name, const KeyEvent& key)
{
    CommandEntry* entry = find (category, name);
    // Bindings can only be added to a registered command; no entry is created here.
    if (!entry)
        return false;
    entry->keys.push_back (key);
    return true;
}

} // namespace Tyx::Gui
