/*
 * Builds the editor's model in its constructor, in one pass over the command table. Commands are
 * grouped under CommandCategory objects by category name, and each command becomes a CommandItem
 * holding its description and one KeyBinding per readable key binding. The three helper classes
 * only hold copies and hand out iterators over their lists; the model keeps the categories.
 */
#include "application/CommandEditorModel.h"

#include "tyx/core/objects/IObject.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/ICommandTable.h"
#include "trees/UnknownArray.h"

namespace Tyx::Gui {

namespace {

class KeyBinding : public Unknown, public IKeyBinding
{
public:
    explicit KeyBinding (const KeyEvent& key) : key (key) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IKeyBinding> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    void getKey (KeyEvent& out) override { out = key; }

private:
    KeyEvent key;
};

// description and bindings are public so the model's constructor can fill in the bindings after
// making the item.
class CommandItem : public Unknown, public ICommandItem
{
public:
    explicit CommandItem (const CommandDescription& description) : description (description) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ICommandItem> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    void getDescription (CommandDescription& out) override { out = description; }
    IUnknownIterator* newBindingIterator () override { return new UnknownArrayIterator (bindings); }

    CommandDescription description;
    std::vector<AutoPtr<IUnknown>> bindings;
};

class CommandCategory : public Unknown, public ICommandCategory
{
public:
    CommandCategory (const CString& name, const String& title) : name (name), title (title) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ICommandCategory> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    void getTitle (String& out) override { out = title; }
    IUnknownIterator* newCommandIterator () override { return new UnknownArrayIterator (commands); }

    MutableCString name;
    String title;
    std::vector<AutoPtr<IUnknown>> commands;
};

/// A reference of the list's own to an object of the model.
AutoPtr<IUnknown> held (IUnknown* object)
{
    AutoPtr<IUnknown> reference;
    // share takes a reference of the list's own, so an object made by makeAuto lives on after that
    // pointer goes at the end of its loop pass.
    reference.share (object);
    return reference;
}

} // namespace

CommandEditorModel::CommandEditorModel ()
{
    ICommandTable* table = GetCommandTable ();
    std::vector<CommandCategory*> byOrder;
    // With no command table the loop never runs and the model has no categories.
    for (int32 i = 0; table && i < table->countCommands (); i++)
    {
        CommandDescription description;
        // A command the table cannot give is left out.
        if (!table->getCommand (i, description))
            continue;
        CommandCategory* category = nullptr;
        // The search is linear over the categories made so far; byOrder holds plain pointers, kept
        // alive by the references in categories.
        for (CommandCategory* each : byOrder)
            if (each->name == description.category)
                category = each;
        if (!category)
        {
            // A category's title comes from its first command; later commands' category titles are
            // not read. Commands (File, Open), (Edit, Copy), (File, Save) give File with Open and
            // Save, then Edit with Copy.
            auto made = makeAuto<CommandCategory> (description.category, description.categoryTitle);
            category = made.get ();
            byOrder.push_back (category);
            categories.push_back (held (static_cast<ICommandCategory*> (made.get ())));
        }
        auto command = makeAuto<CommandItem> (description);
        // Bindings are asked for by category and name; one that cannot be read is skipped, so the
        // item may hold fewer than keys.
        const int32 keys = table->countKeyBindings (description.category, description.name);
        for (int32 k = 0; k < keys; k++)
        {
            KeyEvent key;
            if (table->getKeyBinding (description.category, description.name, k, key))
                command->bindings.push_back (held (static_cast<IKeyBinding*> (makeAuto<KeyBinding> (key).get ())));
        }
        category->commands.push_back (held (static_cast<ICommandItem*> (command.get ())));
    }
}

tresult CommandEditorModel::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ICommandEditorModel> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

IUnknownIterator* CommandEditorModel::newCategoryIterator ()
{
    return new UnknownArrayIterator (categories);
}

} // namespace Tyx::Gui
