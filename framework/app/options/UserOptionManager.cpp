/*
 * Owns the process-wide set of option lists. The embedded list is always made and added first. The
 * constructor builds that list, gives the owning array its own reference and restores the last
 * selected page from the settings; a terminator saves it again at shutdown. runDialog gathers the
 * lists, picks the one to show and hands their IUserOptionList interfaces to a dialog made by
 * class ID. findOption searches the lists in their order.
 */
#include "app/options/UserOptionManager.h"

#include "app/controls/CreateInstance.h"
#include "app/options/UserOption.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"
#include "core/settings/Settings.h"
#include "tyx/gui/IDialogService.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/SystemModule.h"
#include "tyx/translation/TranslatedString.h"

#include <vector>

namespace Tyx {

namespace {

const TranslationScope userOptionManagerScope ("UserOption");
const TranslatedString kOptionsTitle ("Options");
const TranslatedString kGeneralTitle ("General");
const TranslatedString kLocationsTitle ("Locations");
const TranslatedString kAdvancedTitle ("Advanced");
const TranslationScopeEnd userOptionManagerScopeEnd;

/// Saves the last selected page before the component tree ends (the runtime's terminator has the order 900),
/// when the manager was made at all.
void saveUserOptions ()
{
    if (UserOptionManager* manager = UserOptionManager::peekInstance ())
        manager->saveState ();
}

const KernelTerminator userOptionsTerminator (&saveUserOptions, 1000);

} // namespace

UserOptionManager::UserOptionManager ()
{
    lists.setOwnsObjects (true);
    optionList = makeAuto<UserOptionList> ();
    optionList->setTitle (kOptionsTitle);
    // The array owns its entries, so it needs a reference of its own beside the AutoPtr's. If add
    // fails, that extra reference is dropped again and the AutoPtr stays the only owner.
    optionList->retain ();
    if (!lists.add (optionList))
        optionList->release ();
    restoreState ();
}

UserOptionManager::~UserOptionManager ()
{
    lists.removeAll ();
    if (optionList)
    {
        optionList->terminate ();
        optionList->removeAll ();
    }
    optionList.release ();
}

void UserOptionManager::restoreState ()
{
    // Passing true makes the section when it is missing; the early return covers the case where
    // even that yields null.
    Settings::Section* section = Settings::instance ().getSection (String (kSectionName), true);
    if (!section)
        return;
    Storage storage (section->getOrCreateAttributes ());
    optionList->load (storage);
}

void UserOptionManager::saveState ()
{
    Settings::Section* section = Settings::instance ().getSection (String (kSectionName), true);
    if (!section)
        return;
    Storage storage (section->getOrCreateAttributes ());
    optionList->save (storage);
}

IUserOption* UserOptionManager::findOption (const String& name, UserOptionList** list)
{
    for (int32 i = 0; i < lists.count (); i++)
    {
        // Only the constructor and addList put entries into the private array, and both add
        // UserOptionLists, which is what this cast relies on.
        auto* candidate = static_cast<UserOptionList*> (lists.at (i));
        if (IUserOption* page = candidate ? candidate->findOption (name) : nullptr)
        {
            if (list)
                *list = candidate;
            return page;
        }
    }
    if (list)
        *list = nullptr;
    return nullptr;
}

void UserOptionManager::runDialog (UserOptionList* list, IUserOption* option)
{
    AutoPtr<IOptionsDialog> dialog = createInstance<IOptionsDialog> (kOptionsDialogClass);
    if (!dialog)
        return;

    // The lists are held while the dialog runs: a page may add or remove lists.
    std::vector<AutoPtr<UserOptionList>> held;
    bool empty = true;
    for (int32 i = 0; i < lists.count (); i++)
        if (auto* each = static_cast<UserOptionList*> (lists.at (i)))
        {
            // Each held entry adds a reference. A list that a page removes from the array while
            // the dialog runs therefore stays alive until this function returns.
            held.emplace_back ().share (each);
            if (each->countOptions () > 0)
                empty = false;
        }
    UserOptionList* target = list ? list : optionList.get ();
    int32 index = -1;
    for (size_t i = 0; i < held.size (); i++)
        if (held[i].get () == target)
            index = static_cast<int32> (i);
    // A list passed in that is not among the lists is appended last and shown. For example, with
    // two lists held, it becomes a third and index becomes 2.
    if (index < 0)
    {
        held.emplace_back ().share (target);
        index = static_cast<int32> (held.size ()) - 1;
        if (target->countOptions () > 0)
            empty = false;
    }
    // empty stays true only when no held list, the target included, has a page. In that case no
    // dialog runs and no autosave is signalled.
    if (empty)
        return;

    if (option)
        target->setLastSelected (option->getName ());
    std::vector<IUnknown*> interfaces;
    for (auto& each : held)
        interfaces.push_back (static_cast<IUserOptionList*> (each.get ()));
    dialog->run (interfaces.data (), static_cast<int32> (interfaces.size ()), index);

    Settings::signalAutoSave ();
}

void UserOptionManager::addList (UserOptionList* list)
{
    if (!list || lists.indexOf (list) >= 0)
        return;
    list->retain ();
    if (!lists.add (list))
        list->release ();
}

void UserOptionManager::removeList (UserOptionList* list)
{
    if (!list || list == optionList.get ())
        return;
    lists.remove (list);
}

} // namespace Tyx
