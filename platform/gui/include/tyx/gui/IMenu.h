#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class CString;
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

/// The application's menu bar.
class IMenuBar : public IUnknown
{
public:
    virtual int32 countMenus () = 0;
    virtual IMenu* getMenu (int32 index) = 0;               ///< borrowed

    static constexpr UIDBytes iid = uidFromText ("{cadef8c4-34a4-4c6c-b884-d85af3a9e593}");
};

} // namespace Tyx
