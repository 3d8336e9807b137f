#pragma once

#include "app/options/UserOptionList.h"
#include "core/containers/ObjectArray.h"
#include "core/kernel/Singleton.h"

namespace Tyx {

/// The process-wide owner of the option lists: it runs the GUI module's options dialog, finds pages by name and
/// keeps the embedded list's last selected page in the settings section "UserOptions" across runs (restored when
/// it is made, saved by its terminator before the component tree ends).
class UserOptionManager : public Object, public Singleton<UserOptionManager>
{
public:
    static constexpr char kSectionName[] = "UserOptions"; ///< the settings section of the saved state

    UserOptionManager ();
    ~UserOptionManager () override;

    /// The embedded list (named "UserOptions", titled "Options"), the first of the lists.
    UserOptionList& getOptionList () { return *optionList; }

    /// Adds the page to the embedded list, taking over the caller's reference.
    bool addOption (UserOption* page) { return optionList->addOption (page); }
    /// The first page of that name in the lists in order, and, when asked, the list that holds it; null when none.
    IUserOption* findOption (const String& name, UserOptionList** list = nullptr);
    /// Runs the options dialog over every list; `list` (null: the embedded one) is the one shown, `option` (or
    /// null) its page to select. Nothing happens without the dialog class or without any page.
    void runDialog (UserOptionList* list, IUserOption* option);
    /// Adds a list (retained) unless it is listed already.
    void addList (UserOptionList* list);
    /// Removes a list; the embedded one stays.
    void removeList (UserOptionList* list);
    int32 countLists () const { return lists.count (); }

    /// Writes the embedded list's state into the settings section (made when missing).
    void saveState ();
    /// Reads the embedded list's state from the settings section (made when missing).
    void restoreState ();

private:
    AutoPtr<UserOptionList> optionList;
    ObjectArray lists {10};
};

} // namespace Tyx
