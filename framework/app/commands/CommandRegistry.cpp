#include "app/commands/CommandRegistry.h"

#include "tyx/gui/CommandDescription.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/ICommandTable.h"
#include "tyx/strings/CString.h"
#include "tyx/translation/ITranslationTable.h"
#include "tyx/translation/TranslatedString.h"

#include <memory>

namespace Tyx {

namespace {

/// The list, made on the first add: the static initialisers that call add run before main in an order no file
/// can rely on, so a namespace-scope list could still be unmade when the first of them runs.
LinkedList<CommandRegistry::Entry>& entries ()
{
    static std::unique_ptr<LinkedList<CommandRegistry::Entry>> list (new LinkedList<CommandRegistry::Entry>);
    return *list;
}

/// The translation of an 8-bit key in the scope "Command", or the key itself without a string table.
String translateCommandText (const char* key)
{
    String text;
    if (ITranslationTable* table = getTranslationTable ())
        if (table->getString (text, CString ("Command"), CString (key)) == kResultOk)
            return text;
    return String (key);
}

} // namespace

void CommandRegistry::add (const char* category, const char* name, int32 flags)
{
    if (!name || !*name || (flags & kNoRegistry) != 0)
        return;
    Entry entry;
    entry.category = category;
    entry.name = name;
    entry.flags = flags;
    // Before main there is nobody to tell; a node that cannot be made leaves the command out.
    (void)entries ().append (entry);
}

void CommandRegistry::registerAll (ICommandTable* table)
{
    if (!table)
        table = GetCommandTable ();
    if (!table)
        return;
    for (auto* node = entries ().getHead (); node; node = node->next)
    {
        const Entry& entry = node->item;
        CommandDescription description;
        description.category = entry.category;
        description.name = entry.name;
        description.categoryTitle = translateCommandText (entry.category ? entry.category : "");
        description.nameTitle = translateCommandText (entry.name);
        description.flags = entry.flags;
        table->registerCommand (description);
    }
}

const LinkedList<CommandRegistry::Entry>& CommandRegistry::getEntries ()
{
    return entries ();
}

} // namespace Tyx
