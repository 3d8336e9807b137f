#pragma once

#include "xml/XmlFileReader.h"
#include "tyx/gui/CommandDescription.h"
#include "tyx/gui/Events.h"

#include <vector>

namespace Tyx::Gui {

/// A command as a command file describes it.
struct CommandEntry
{
    CommandDescription description;
    std::vector<KeyEvent> keys;     ///< the default key bindings, in file order
};

/// Reads a command file (format: commands/README.md) into a list; a broken file gives no list.
class CommandFileReader : public XmlFileReader
{
public:
    /// What was read (valid after read answered true).
    const std::vector<CommandEntry>& getCommands () const { return commands; }

    // IXmlContentHandler
    tresult startElement (const String& name, const IStringDictionary& attributes) override;
    tresult endElement (const String& name) override;

private:
    enum Level
    {
        kDocument,
        kTable,
        kCategory,
        kCommand,
        kKey
    };

    std::vector<CommandEntry> commands;
    Level level = kDocument;
    MutableCString category;
    String categoryTitle;
};

} // namespace Tyx::Gui
