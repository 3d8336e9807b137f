/*
 * Builds command entries from a document nested as CommandTable, Category, Command and Key,
 * receiving the elements as parser callbacks. `level` records the current depth. startElement
 * accepts only the one element allowed at that depth and goes one level down; endElement goes one
 * level up. The current category's name and title are kept in members and copied into each command
 * read inside it. Keys are appended to the command read last. Any unexpected element or bad
 * attribute ends the read through fail.
 */
#include "commands/CommandFileReader.h"

#include "commands/KeyText.h"
#include "tyx/xml/IStringDictionary.h"

namespace Tyx::Gui {

tresult CommandFileReader::startElement (const String& name, const IStringDictionary& attributes)
{
    switch (level)
    {
    case kDocument:
        if (name != "CommandTable")
            return fail ("the root element must be <CommandTable>");
        // Entries from an earlier read with the same reader are dropped.
        commands.clear ();
        level = kTable;
        return kResultOk;

    case kTable:
    {
        if (name != "Category")
            return fail (String ("<").append (name).append ("> where a <Category> belongs"));
        const String& categoryName = attribute (attributes, "name");
        if (categoryName.isEmpty ())
            return fail ("a <Category> needs a name");
        category = MutableCString (categoryName, Encoding::kUTF8);
        categoryTitle = attribute (attributes, "title");
        // A missing title falls back to the name; the same holds for commands below.
        if (categoryTitle.isEmpty ())
            categoryTitle = categoryName;
        level = kCategory;
        return kResultOk;
    }

    case kCategory:
    {
        if (name != "Command")
            return fail (String ("<").append (name).append ("> where a <Command> belongs"));
        const String& commandName = attribute (attributes, "name");
        if (commandName.isEmpty ())
            return fail ("a <Command> needs a name");
        CommandEntry entry;
        entry.description.category = category;
        entry.description.name = MutableCString (commandName, Encoding::kUTF8);
        entry.description.categoryTitle = categoryTitle;
        entry.description.nameTitle = attribute (attributes, "title");
        if (entry.description.nameTitle.isEmpty ())
            entry.description.nameTitle = commandName;
        const String& flags = attribute (attributes, "flags");
        if (!flags.isEmpty ())
        {
            int64 value = 0;
            // The number is read as 64 bits and range-checked, so "4294967296" is rejected instead
            // of wrapping to 0.
            if (!flags.getIntValue (value) || value < INT32_MIN || value > INT32_MAX)
                return fail (String ("the flags \"").append (flags).append ("\" are not a number"));
            entry.description.flags = static_cast<int32> (value);
        }
        commands.push_back (entry);
        level = kCommand;
        return kResultOk;
    }

    case kCommand:
    {
        if (name != "Key")
            return fail (String ("<").append (name).append ("> where a <Key> belongs"));
        KeyEvent key;
        const String& code = attribute (attributes, "code");
        if (!KeyText::parse (key, code))
            return fail (String ("\"").append (code).append ("\" names no key"));
        // commands is never empty here: the kCommand level is only reached right after an entry
        // has been pushed.
        commands.back ().keys.push_back (key);
        level = kKey;
        return kResultOk;
    }

    case kKey:
        // A <Key> must be an empty element.
        return fail ("a <Key> holds no elements");
    }
    return kResultOk;
}

tresult CommandFileReader::endElement (const String&)
{
    // The parser pairs the tags; each end only climbs one level.
    switch (level)
    {
    case kKey: level = kCommand; break;
    case kCommand: level = kCategory; break;
    case kCategory: level = kTable; break;
    case kTable: level = kDocument; break;
    // An end tag at document level leaves the level where it is.
    case kDocument: break;
    }
    return kResultOk;
}

} // namespace Tyx::Gui
