/*
 * Declares the headless menu's types: MenuItem holds what one entry shows and runs, and Menu
 * builds its list through IMenu and reads it back through IMenuInspector.
 */
#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/gui/IMenu.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

#include <vector>

namespace Tyx::Gui {

/// A command item of a menu: its check mark.
class MenuItem : public Unknown, public IMenuItem
{
public:
    MenuItem (const String& title, const CString& category, const CString& name);

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IMenuItem
    void setChecked (bool state) override { checked = state; }
    // false until setChecked is called.
    bool isChecked () override { return checked; }

    String title;
    MutableCString category; ///< empty for a separator
    MutableCString name;
    bool checked = false;
};

/// A headless menu: a list of command items and separators in order.
class Menu : public Unknown, public IMenu, public IMenuInspector
{
public:
    // The context name is only stored and handed back by getContextName.
    explicit Menu (const String& contextName = String ());

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IMenu
    IMenuItem* addCommandItem (const String& title, const CString& category, const CString& name) override;
    void addSeparator () override;
    void getContextName (String& name) override { name = contextName; }
    // Stays between 0 and countItems: it starts at 0, setInsertPosition moves an out-of-range
    // index to the end, and each insert leaves it just past the new item.
    int32 getInsertPosition () override { return insertPosition; }
    void setInsertPosition (int32 index) override;
    int32 countItems () override { return static_cast<int32> (items.size ()); }

    // IMenuInspector
    bool getItem (int32 index, String& title, String& category, String& name) override;

private:
    String contextName;
    std::vector<AutoPtr<MenuItem>> items;
    // Starting at 0 on an empty menu, each add lands at the end until setInsertPosition moves it.
    int32 insertPosition = 0;

    void insert (AutoPtr<MenuItem> item);
};

} // namespace Tyx::Gui
