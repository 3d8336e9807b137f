#pragma once

#include "application/Menu.h"
#include "tyx/base/Unknown.h"
#include "tyx/gui/IMenu.h"

#include <vector>

namespace Tyx::Gui {

/// The headless menu bar: menus read from a menu bar file (format: README.md), extended by the program.
class MenuBar : public Unknown, public IMenuBar
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IMenuBar
    tresult loadMenus (const IUrl& url, IUnknown* extension, ITranslationTable* table) override;
    int32 countMenus () override { return static_cast<int32> (menus.size ()); }
    IMenu* getMenu (int32 index) override;
    void getMenuName (int32 index, String& name) override;

private:
    struct Entry
    {
        String name;
        AutoPtr<Menu> menu;
    };
    std::vector<Entry> menus;
};

} // namespace Tyx::Gui
