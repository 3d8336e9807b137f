#pragma once

// What the list tests share: a list whose items carry named components, and an observer that writes each
// message of a list as "<id>:<argument names>" into a log.

#include "app/lists/ItemList.h"
#include "app/lists/ListItem.h"
#include "app/lists/ListItemComponent.h"
#include "core/containers/UnknownList.h"
#include "core/objects/Message.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tyx::Testing {

/// The name of the component behind an item (or a component), "null" for none.
inline std::string nameOf (IUnknown* object)
{
    if (!object)
        return "null";
    if (auto* item = Tyx::unknownCast<ListItem> (object))
        return item->getComponent () ? nameOf (item->getComponent ()->asUnknown ()) : "?";
    if (auto* component = Tyx::unknownCast<Component> (object))
    {
        std::string name;
        const String& text = component->getName ();
        for (int32 i = 0; i < text.length (); i++)
            name += char (text.at (i));
        return name;
    }
    return "other";
}

/// A list whose owner appends items with a component of a given name.
class NamedList : public ItemList
{
public:
    /// Appends an item with a new component of that name, attached to this list.
    ListItem* add (const char* name)
    {
        auto* item = new ListItem (this);
        auto* component = new ListItemComponent (String (name));
        component->setItemList (this);
        item->setComponent (component);
        appendItem (item);
        return item;
    }

    /// The component names in list order, joined by blanks.
    std::string order () const
    {
        std::string text;
        for (int32 i = 0; i < const_cast<NamedList*> (this)->countItems (); i++)
            text += (text.empty () ? "" : " ") + nameOf (at (i)->asUnknown ());
        return text;
    }

    /// The names of the selected items, joined by blanks.
    std::string selection () const
    {
        std::string text;
        for (int32 i = 0; i < const_cast<NamedList*> (this)->countItems (); i++)
            if (at (i)->isSelected ())
                text += (text.empty () ? "" : " ") + nameOf (at (i)->asUnknown ());
        return text;
    }
};

/// Logs the messages of the subjects it watches.
class MessageLog : public Object
{
public:
    ~MessageLog () override { detachSignals (); }

    void notify (ISubject*, IMessage& message) override
    {
        if (isMessage (message, "changed"))
            return;
        std::string line = message.getID ().str ();
        for (int32 i = 0; i < message.getArgCount (); i++)
        {
            const Variant& arg = message.getArg (i);
            line += (i == 0 ? ":" : ",") + (arg.isObject () ? describe (arg.getObject ()) : std::string ("null"));
        }
        lines.push_back (line);
    }

    /// The lines so far, emptied.
    std::vector<std::string> take ()
    {
        std::vector<std::string> taken;
        taken.swap (lines);
        return taken;
    }

    std::vector<std::string> lines;

private:
    static std::string describe (IUnknown* object)
    {
        UnknownPtr<IUnknownList> list (object);
        if (!list)
            return nameOf (object);
        std::string text = "[";
        AutoPtr<IUnknownIterator> iterator = adopt (list->createIterator ());
        while (iterator && !iterator->done ())
            text += (text.size () > 1 ? " " : "") + nameOf (iterator->nextUnknown ());
        return text + "]";
    }
};

} // namespace Tyx::Testing
