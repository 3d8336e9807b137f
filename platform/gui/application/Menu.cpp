/*
 * Carries out menu items and menus: a menu keeps its items in order, with an insert position that
 * moves past each item added, so several adds land together and in order where the position
 * points.
 */
#include "application/Menu.h"

namespace Tyx::Gui {

MenuItem::MenuItem (const String& title, const CString& category, const CString& name)
: title (title), category (category), name (name)
{}

tresult MenuItem::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IMenuItem> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

Menu::Menu (const String& contextName) : contextName (contextName) {}

tresult Menu::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IMenu> (this, iid, object) || answerInterface<IMenuInspector> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void Menu::insert (AutoPtr<MenuItem> item)
{
    // A position below 0 or past the end means the end. With items X, Y, Z and the position set to
    // 1, adding A and then B gives X, A, B, Y, Z.
    const int32 position = insertPosition < 0 || insertPosition > countItems () ? countItems () : insertPosition;
    items.insert (items.begin () + position, std::move (item));
    insertPosition = position + 1;
}

IMenuItem* Menu::addCommandItem (const String& title, const CString& category, const CString& name)
{
    auto item = makeAuto<MenuItem> (title, category, name);
    MenuItem* added = item.get ();
    insert (std::move (item));
    return added;
}

void Menu::addSeparator ()
{
    // A separator is an item with an empty title, category and name.
    insert (makeAuto<MenuItem> (String (), CString (), CString ()));
}

void Menu::setInsertPosition (int32 index)
{
    insertPosition = index < 0 || index > countItems () ? countItems () : index;
}

bool Menu::getItem (int32 index, String& title, String& category, String& name)
{
    if (index < 0 || index >= countItems ())
        return false;
    // category and name are cleared before the UTF-8 conversion writes into them.
    const MenuItem& item = *items[static_cast<size_t> (index)];
    title = item.title;
    category.clear ();
    name.clear ();
    item.category.toString (category, Encoding::kUTF8);
    item.name.toString (name, Encoding::kUTF8);
    return true;
}

} // namespace Tyx::Gui
