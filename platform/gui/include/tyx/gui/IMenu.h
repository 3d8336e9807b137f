#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class CString;
class ITranslationTable;
class IUrl;
class String;

/// A menu entry as the command that it sends sees it (the invoker of CommandMsg).
class IMenuItem : public IUnknown
{
public:
    virtual void setChecked (bool state) = 0;   ///< the check mark
    virtual bool isChecked () = 0;

    static constexpr UIDBytes iid = uidFromText ("{5365d655-1f24-405e-b90d-1a7df011a317}");
};

/// A pop-up or context menu of command items.
class IMenu : public IUnknown
{
public:
    /// Appends an item that sends the command; the item (borrowed).
    virtual IMenuItem* addCommandItem (const String& title, const CString& category, const CString& name) = 0;
    virtual void addSeparator () = 0;
    virtual void getContextName (String& name) = 0;         ///< what the menu was opened for
    virtual int32 getInsertPosition () = 0;                 ///< where the next item goes
    virtual void setInsertPosition (int32 index) = 0;
    virtual int32 countItems () = 0;

    static constexpr UIDBytes iid = uidFromText ("{00d65bc6-57df-4acd-8b6d-506d7e990b65}");
};

/// The application's menu bar, made by class (kMenuBarClass) and filled from a menu bar file ("menubar.xml";
/// the format is described in platform/gui/application/README.md).
class IMenuBar : public IUnknown
{
public:
    /// Reads the menus of the file, with their titles translated in the scope "Menu" through the table (or
    /// null); then each menu is handed to the extension (or null) to add its own items. kResultOk, or
    /// kResultFailed for a file that cannot be read or breaks the format (the bar is then empty).
    virtual tresult loadMenus (const IUrl& url, IUnknown* extension, ITranslationTable* table) = 0;
    virtual int32 countMenus () = 0;
    virtual IMenu* getMenu (int32 index) = 0;               ///< borrowed
    virtual void getMenuName (int32 index, String& name) = 0;  ///< the menu's name in the file ("File")

    static constexpr UIDBytes iid = uidFromText ("{35B765D3-B428-49BF-B6F3-B27B37C596EC}");
};

/// What a menu bar's item holds, for inspection.
class IMenuInspector : public IUnknown
{
public:
    /// The item's title, command category and name (both empty for a separator); false outside 0..count-1.
    virtual bool getItem (int32 index, String& title, String& category, String& name) = 0;

    static constexpr UIDBytes iid = uidFromText ("{6b1d0e7a-3f52-4c88-9a04-d2e5c6b7f913}");
};

} // namespace Tyx
