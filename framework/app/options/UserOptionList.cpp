/*
 * Keeps an ordered set of option pages in two parts: child components that are UserOption pages
 * come first, then borrowed extra pages. countOptions, getOption and findOption all walk this one
 * combined index. load and save carry only the last selected page name through a storage's
 * attributes.
 */
#include "app/options/UserOptionList.h"

#include "app/options/UserOption.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (UserOptionList, Component);

namespace {
const CString kLastSelected ("lastSelected");
} // namespace

UserOptionList::UserOptionList (const String& name, const String& title)
: Component (name.isEmpty () ? String ("UserOptions") : name, title)
{}

tresult UserOptionList::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IUserOptionList> (this, iid, object))
        return kResultOk;
    return Component::queryInterface (iid, object);
}

int32 UserOptionList::countOptions ()
{
    return countChildren () + extraOptions.count ();
}

// Example: with 3 children and 2 extras, index 4 maps to extras at 1 and index 5 gives null. A
// child that is no UserOption also gives null, so a count does not promise a page at every index.
IUserOption* UserOptionList::getOption (int32 index)
{
    if (index < 0)
        return nullptr;
    const int32 children = countChildren ();
    if (index < children)
    {
        auto* page = Tyx::unknownCast<UserOption> (getChild (index));
        return page ? static_cast<IUserOption*> (page) : nullptr;
    }
    index -= children;
    return index < extraOptions.count () ? extraOptions.at (index) : nullptr;
}

bool UserOptionList::load (const Storage& storage)
{
    String text;
    // A missing attribute leaves lastSelected as it was, and load still reports success.
    if (storage.getAttributes ().getString (kLastSelected, text))
        lastSelected = text;
    return true;
}

bool UserOptionList::save (const Storage& storage) const
{
    storage.getAttributes ().setAttribute (kLastSelected, Variant (lastSelected, true), 0);
    return true;
}

bool UserOptionList::addOption (UserOption* page)
{
    return addChild (page);
}

void UserOptionList::addExtraOption (IUserOption* page)
{
    if (page)
        (void)extraOptions.add (page);
}

IUserOption* UserOptionList::findOption (const String& name)
{
    const int32 total = countOptions ();
    // Entries can be null because getOption skips children that are no pages, so each entry is
    // checked before its name is compared.
    for (int32 i = 0; i < total; i++)
        if (IUserOption* page = getOption (i); page && page->getName () == name)
            return page;
    return nullptr;
}

} // namespace Tyx
